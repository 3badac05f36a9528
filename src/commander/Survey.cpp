#include "commander/Survey.h"

#include "content/ChessSet.h"
#include "match/Match.h"

Survey::Survey(const Match &match, Side side)
	: ownByType(match.chessSet().size(), 0)
{
	// This pass is most of what a look costs: the side is tested first,
	// since half the live records fail it.
	int32_t *count = ownByType.data();
	for(const Piece &piece : match.pieces())
	{
		if(piece.side != side || piece.dead)
			continue;
		++count[piece.type->index];
	}
}
