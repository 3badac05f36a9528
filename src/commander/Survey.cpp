#include "commander/Survey.h"

#include "content/ChessSet.h"
#include "match/Match.h"

Survey::Survey(const Match &match, Side side)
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
		if(piece.dead || piece.side != side)
			continue;
		++ownByType[static_cast<size_t>(piece.type->index)];
		ownSelected += piece.selected;
	}
}
