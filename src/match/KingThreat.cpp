/*
 * Scans the square of cells around a side's king, clipped to the board, and gathers the count, the
 * nearest enemy and the span in one pass; a missing, dead or off-board king gives the empty
 * default.
 */
#include "match/KingThreat.h"

#include "board/Board.h"
#include "match/Match.h"

#include <algorithm>
#include <cstdlib>

KingThreat KingThreat::of(const Match &match, Side side, int32_t within)
{
	KingThreat threat;
	const int32_t kingSlot = match.kingSlot(side);
	if(kingSlot < 0 || static_cast<size_t>(kingSlot) >= match.pieces().size())
		return threat;
	const Piece &king = match.piece(kingSlot);
	if(king.dead || !Board::onBoard(king.x, king.y))
		return threat;

	const Board &board = match.board();
	const int32_t left = std::max(0, king.x - within), right = std::min(Board::width - 1, king.x + within);
	const int32_t top = std::max(0, king.y - within), bottom = std::min(Board::height - 1, king.y + within);
	// The span starts inside out, so the first enemy found sets all four edges.
	int32_t spanLeft = right, spanRight = left, spanTop = bottom, spanBottom = top;
	// Column by column, as the grid is stored.
	for(int32_t x = left; x <= right; ++x)
		for(int32_t y = top; y <= bottom; ++y)
		{
			const int32_t slot = board.occupantAt(Board::countIndex(x, y));
			if(slot < 0 || match.piece(slot).side == side)
				continue;
			const int32_t distance = std::max(std::abs(x - king.x), std::abs(y - king.y));
			// Strictly nearer only: among equals the first met stays, leftmost column first, then
			// topmost.
			if(!threat.count || distance < threat.distance)
			{
				threat.nearest = slot;
				threat.distance = distance;
			}
			++threat.count;
			spanLeft = std::min(spanLeft, x);
			spanRight = std::max(spanRight, x);
			spanTop = std::min(spanTop, y);
			spanBottom = std::max(spanBottom, y);
		}
	// Both edges are included, so columns 3 to 5 make a width of 3.
	if(threat.count)
		threat.cells = CellRect{spanLeft, spanTop, spanRight - spanLeft + 1, spanBottom - spanTop + 1};
	return threat;
}
