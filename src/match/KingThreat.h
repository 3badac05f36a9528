#pragma once

#include "board/Piece.h"

#include <cstdint>

class Match;

// A KingThreat is what stands near a side's king: the enemy pieces within a
// number of king's steps of it (the larger of the distances across and down),
// how many, the nearest and the cells they span. The player's warning and a
// commander's defence read the same rule.
struct KingThreat {
	// An enemy this close to a king threatens it.
	static constexpr int32_t radius = 12;

	// The enemy pieces near the side's king, read from the board's grid
	// around it: a look costs the same on a crowded board as on an empty
	// one. None while the king is off the board.
	static KingThreat of(const Match &match, Side side, int32_t within = radius);

	bool threatened() const { return count > 0; }

	int32_t count = 0;
	// The slot of the nearest enemy, and its distance in king's steps.
	int32_t nearest = -1;
	int32_t distance = 0;
	// The cells the enemies near the king span.
	CellRect cells{0, 0, 0, 0};
};
