#pragma once

#include "board/Piece.h"
#include "match/Order.h"

#include <vector>

class Match;

// RallyOrders are what a right drag with Shift held gives: the cells dragged
// over become the rally rectangle of every type the side has selected live
// pieces of, one order a type in the chess set's order; a click on a single
// cell clears those types' rallies instead.
class RallyOrders {
public:
	static std::vector<Order> forDrag(const Match &match, Side side, const CellRect &cells);
	// The side's rally rectangles, each once, in the chess set's order of
	// the first type that rallies there.
	static std::vector<CellRect> shown(const Match &match, Side side);
};
