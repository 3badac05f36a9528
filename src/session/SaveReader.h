#pragma once

#include "content/ChessSet.h"
#include "match/MatchState.h"
#include "match/MatchStats.h"
#include "session/MatchSession.h"
#include "session/ReplayReader.h"
#include "session/SaveFields.h"
#include "session/SaveFormat.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a save file holds, as plain values: the match's state, the session's,
// the view, and the state hash it ends with.
struct SaveContents {
	MatchState match;
	MatchSession::State session;
	SaveView view;
	uint64_t hash = 0;
	// The graphs' record, in step order; empty in a save made before the
	// record was kept.
	std::vector<StatsSample> record;
};

// A SaveReader reads a save file's text. A save is outside input: anyone may
// hand the game one, so every line is checked whole, and the first one that
// is not in the exact form stops the reading with "FILE:LINE: reason" (or
// "FILE: reason" for the file as a whole: cut short, changed after it was
// written). It checks the form and the numbers; whether the state can be a
// match over the data set is for the match and the session to say as they
// take it over.
//
// The head comes first, on its own: the format, the checksum over the whole
// file, the data digest and the seed, since the match the rest applies to is
// built from them; the orders of the rest then name piece types of that
// match's chess set.
class SaveReader {
public:
	// The name is the file's, as the messages give it.
	SaveReader(std::string text, const std::string &name);

	// The first line, the checksum line at the end and the checksum itself,
	// then the data and seed lines. False at a fault.
	bool readHead();
	uint64_t dataDigest() const { return headDigest; }
	uint32_t seed() const { return headSeed; }

	// Everything after the head, its orders read over the chess set. False
	// at a fault.
	bool readBody(const ChessSet &chessSet, SaveContents &contents);

	bool failed() const { return !fault.empty(); }
	// "FILE:LINE: reason", "FILE: reason", or empty.
	const std::string &problem() const { return fault; }
	const std::string &name() const { return fileName; }

private:
	using Words = std::vector<std::string_view>;

	// The next line as it stands, once it is known to be at most limit
	// characters long; false (with the fault) when it is longer or the body
	// has ended, naming the line that was due.
	bool nextRawLine(std::string_view &line, const char *due, size_t limit);
	// The next line split at single spaces, at most longestLine long.
	bool nextLine(Words &words, const char *due);
	// The next line, which must be the key and that many words after it.
	bool keyLine(const char *key, size_t count, Words &words, const char *form);
	bool number(std::string_view word, int64_t lowest, int64_t highest, int64_t &value);
	template<class T>
	bool numberInto(std::string_view word, int64_t lowest, int64_t highest, T &value);
	bool side(std::string_view word, Side &value);
	// The table's numbers of a record from words[first] on, each in its
	// range at the save's step.
	template<class Record>
	bool readNumbers(const Words &words, size_t first, const std::vector<SaveFields::Number<Record>> &numbers,
		int64_t step, Record &record);
	bool randomLine(Random::State &state);
	bool settingsLines(const ChessSet &chessSet, MatchState &state);
	bool pieceLines(MatchState &state);
	bool freeLine(MatchState &state);
	bool commanderLines(const ChessSet &chessSet, int32_t step, MatchSession::State &session);
	bool dueLines(const ChessSet &chessSet, MatchSession::State &session);
	bool viewLine(SaveView &view);
	bool clockLine(SaveView &view);
	bool historyLines(const ChessSet &chessSet, int32_t step, MatchSession::State &session);
	bool graphsLines(const ChessSet &chessSet, int32_t step, std::vector<StatsSample> &record);
	bool orderFrom(const Words &words, size_t first, const ChessSet &chessSet, Order &order);
	bool fail(const std::string &reason);
	bool failWhole(const std::string &reason);

private:
	std::string text;
	std::string fileName;
	std::string fault;
	// Where the next line starts, and where the body ends: the checksum
	// line.
	size_t at = 0;
	size_t bodyEnd = 0;
	int lineNumber = 0;
	// The longest line of the head, then of the body over its chess set.
	size_t longestLine = ReplayReader::longestLine;
	uint32_t headSeed = 0;
	uint64_t headDigest = 0;
	bool headRead = false;
};
