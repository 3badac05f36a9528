#include "board/Board.h"

#include "content/ChessSet.h"

#include <vector>

Board::Board()
{
	clear();
}

void Board::clear()
{
	for(int i = 0; i < cellCount; ++i)
	{
		occupant[i] = -1;
		blackCover[i] = 0;
		whiteCover[i] = 0;
		coverSides[i] = 0;
	}
}

void Board::updateCover(const Piece &piece, int32_t delta)
{
	const bool black = piece.side == Side::Black;
	int32_t *cover = black ? blackCover : whiteCover;
	const uint8_t bit = black ? blackCovers : whiteCovers;
	// The attack reach: "a" entries, then "ma" entries. Move-only entries
	// are no cover.
	for(const std::vector<Offset> *list : {&piece.type->attackOffsets, &piece.type->moveAttackOffsets})
		for(const Offset &offset : *list)
		{
			// Summed wide: a data file may hold any 32-bit offset.
			int64_t tx = int64_t(piece.x) + offset.dx;
			int64_t ty = int64_t(piece.y) + offset.dy;
			if(!onBoard(tx, ty))
				continue;
			int cell = countIndex(int(tx), int(ty));
			cover[cell] += delta;
			if(cover[cell] != 0)
				coverSides[cell] |= bit;
			else
				coverSides[cell] &= static_cast<uint8_t>(~bit);
		}
}
