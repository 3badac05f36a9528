#pragma once

#include "board/Piece.h"

#include <cstdint>

class Match;
class PieceType;
class Random;
struct TypeSettings;

// A MatchSetup sets up a position by hand: a piece placed or taken off, a
// record or a side's settings edited, money given, draws taken from the
// match's generator. Tests, benchmarks and tools start from such positions;
// the game never does (the build keeps this header out of the game's code),
// so a match played there changes only through its step and its orders.
class MatchSetup {
public:
	explicit MatchSetup(Match &match) : match(match) {}

	// A placement follows the game's rule: cover, record, occupant and a
	// starting energy drawn from the match's generator. Gives the slot.
	int32_t placePiece(const PieceType &type, Side side, int32_t x, int32_t y);
	// Takes the piece off without a block roll.
	void removePiece(int32_t slot);
	Piece &editPiece(int32_t slot);
	TypeSettings &editSettings(Side side, const PieceType &type);
	void setMoney(Side side, int32_t amount);
	Random &generator();

private:
	Match &match;
};
