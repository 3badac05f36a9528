#include "commander/Survey.h"

#include "content/ChessSet.h"
#include "match/Match.h"

#include <cstdlib>

namespace {
	bool near(const Piece &piece, int32_t x, int32_t y)
	{
		return std::abs(piece.x - x) <= Survey::nearKing && std::abs(piece.y - y) <= Survey::nearKing;
	}

	bool inside(const Piece &piece, const CellRect &cells)
	{
		return piece.x >= cells.left && piece.x < cells.left + cells.width
			&& piece.y >= cells.top && piece.y < cells.top + cells.height;
	}
}

Survey::Survey(const Match &match, Side side, const CellRect &stage)
	: ownByType(match.chessSet().size(), 0)
{
	const Piece &ownKing = match.piece(match.kingSlot(side));
	const Piece &enemyKing = match.piece(match.kingSlot(otherSide(side)));
	ownKingX = ownKing.x;
	ownKingY = ownKing.y;
	enemyKingX = enemyKing.x;
	enemyKingY = enemyKing.y;
	for(const Piece &piece : match.pieces())
	{
		if(piece.dead)
			continue;
		if(piece.side == side)
		{
			++own;
			++ownByType[static_cast<size_t>(piece.type->index)];
			ownSelected += piece.selected;
			guards += near(piece, ownKingX, ownKingY);
			attackers += near(piece, enemyKingX, enemyKingY);
			massed += inside(piece, stage);
		}
		else
		{
			++enemy;
			threats += near(piece, ownKingX, ownKingY);
			defenders += near(piece, enemyKingX, enemyKingY);
		}
	}
}
