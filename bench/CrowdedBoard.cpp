/*
 * Tops a match up to a live-piece count, drawing random cells until a free one turns up.
 */
#include "CrowdedBoard.h"

#include "board/Board.h"
#include "match/Match.h"
#include "match/MatchSetup.h"

#include <cstdlib>

void crowdBoard(Match &match, int count)
{
	std::srand(12345);
	int placed = match.liveCount(Side::White) + match.liveCount(Side::Black);
	while(placed < count)
	{
		Side side = placed % 2 ? Side::White : Side::Black;
		int32_t x = std::rand() % (Board::width / 2) + (side == Side::White ? Board::width / 2 : 0);
		int32_t y = std::rand() % Board::height;
		// A taken cell leaves placed unchanged, so the redraw keeps side and type.
		if(match.board().occupantAt(Board::countIndex(x, y)) != -1)
			continue;
		// Five types against two sides: ten placements in a row give each side every type once.
		MatchSetup(match).placePiece(*match.chessSet()[placed % Match::spawnableTypes], side, x, y);
		++placed;
	}
}
