#pragma once

#include "match/MatchResult.h"
#include "match/Order.h"
#include "session/ReplayRecord.h"

#include "content/ChessSet.h"

#include <cstdint>
#include <string>
#include <vector>

// The replay file's text form, one record a line, words separated by single
// spaces:
//   velmor-replay 1
//   seed S
//   data D
//   STEP SIDE select|select_own|order X Y W H
//   STEP SIDE select_type NAME keep|only
//   STEP SIDE behaviour|speed|block NAME
//   STEP SIDE sell
//   STEP SIDE group_set|group_select N
//   STEP SIDE rally NAME X Y W H
//   STEP SIDE rally NAME none
//   hash STEP H
//   end STEP RESULT
// The writer and the reader share the words from here, so they cannot drift
// apart.
class ReplayFormat {
public:
	static const char *const magic;
	static constexpr int version = 1;
	// The recorder hashes the match every that many steps.
	static constexpr int32_t hashInterval = 600;

	// The three lines of the head, each with its line break.
	static std::string head(uint32_t seed, uint64_t dataDigest);
	// A record's line, without its line break.
	static std::string line(const ReplayRecord &record);

	static const char *kindWord(Order::Kind kind);
	static bool kindForWord(const std::string &word, Order::Kind &kind);
	static const char *sideWord(Side side);
	static bool sideForWord(const std::string &word, Side &side);
	// running, white, black or draw.
	static const char *resultWord(MatchResult result);
	static bool resultForWord(const std::string &word, MatchResult &result);

	// An order's words from the side on (words[first] the side, the kind
	// after it, then what the kind takes), read over the chess set. Gives
	// why they are no order, or nothing: the reason the replay reader gives.
	// A save holds orders in the same words.
	static std::string readOrder(const std::vector<std::string> &words, size_t first, const ChessSet &chessSet,
		Order &order);
	// The words of a number: a whole number from -2147483648 to 2147483647,
	// and sixteen lowercase hex digits, as the writer gives them.
	static bool parseInt32(const std::string &text, int32_t &out);
	static bool parseHex(const std::string &text, uint64_t &out);
	// A word of outside input, quoted for a message and cut short, with
	// anything unprintable shown as a question mark.
	static std::string quoted(const std::string &word);
};
