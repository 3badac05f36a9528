#pragma once

#include "board/Piece.h"
#include "content/Behaviour.h"
#include "content/ChessSet.h"
#include "foundation/Random.h"
#include "match/MatchResult.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One piece record as a save holds it: the record's fields with its type
// as its place in the chess set (-1 for a slot never used).
struct PieceRecord {
	int32_t slot = -1;
	int32_t type = -1;
	Side side = Side::Black;
	int32_t x = 0;
	int32_t y = 0;
	int32_t energy = 0;
	bool dead = true;
	bool selected = false;
	// The side's control groups the piece belongs to, bit N for group N.
	uint16_t groups = 0;
	CellRect destination;

	bool operator==(const PieceRecord &other) const;
	bool operator!=(const PieceRecord &other) const { return !(*this == other); }
};

// What a side has bought and picked for one type, its behaviour as its
// place in the behaviour list, and its rally: the rectangle is kept while
// cleared, as the match keeps it.
struct SettingsRecord {
	int32_t energyRate = 0;
	int32_t behaviour = 0;
	int32_t blockChance = 0;
	bool rallies = false;
	CellRect rally;

	bool operator==(const SettingsRecord &other) const;
	bool operator!=(const SettingsRecord &other) const { return !(*this == other); }
};

// A MatchState is everything about a match that decides what happens next,
// as plain numbers: a save is made of it. What the match can work out again
// (the board's occupants and cover, which follow from the live records) is
// left out. Its data set is the one the match was loaded with.
struct MatchState {
	uint32_t seed = 0;
	int32_t steps = 0;
	MatchResult result = MatchResult::Running;
	// By side, White first.
	std::array<int32_t, 2> money = {0, 0};
	std::array<int32_t, 2> lost = {0, 0};
	std::array<int32_t, 2> counted = {0, 0};
	std::array<int32_t, 2> kings = {-1, -1};
	Random::State random;
	// By side, then by the type's place in the chess set.
	std::array<std::vector<SettingsRecord>, 2> settings;
	// In slot order, dead records included.
	std::vector<PieceRecord> pieces;
	// The free slots, the next piece's first.
	std::vector<int32_t> freeSlots;

	// Why the state can be no match over this data set, or nothing: a step
	// past Match::lastStep (or a match running at it), a count of lost or
	// live pieces out of its range, a type or behaviour the data set lacks,
	// a piece off the board, two live pieces on one cell, a record that is
	// not in its slot, a king's slot that holds no king of its side, a free
	// slot that is no dead record or is listed twice. A state that passes is safe to play on, whatever
	// file it came from.
	std::string problemOver(const ChessSet &chessSet, const BehaviourList &behaviours) const;

	bool operator==(const MatchState &other) const;
	bool operator!=(const MatchState &other) const { return !(*this == other); }
};
