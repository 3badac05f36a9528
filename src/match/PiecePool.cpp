#include "match/PiecePool.h"

#include "app/ResourcePaths.h"
#include "board/Board.h"
#include "content/ChessSet.h"

#include <cstdlib>

PiecePool::PiecePool()
{
	pieces.resize(initialSlots);
	for(int32_t slot = 0; slot < initialSlots; ++slot)
		freeSlots.push_back(slot);
	// A missing sheet is not checked: the pieces then draw without pictures.
	texture.loadFromFile(ResourcePaths::pieceSpritesFile);
	sprite.setTexture(texture);
}

int32_t PiecePool::addPiece(Piece piece)
{
	int32_t slot;
	if(!freeSlots.empty())
	{
		slot = freeSlots.front();
		freeSlots.pop_front();
		pieces[slot] = piece;
	}
	else
	{
		slot = static_cast<int32_t>(pieces.size());
		pieces.push_back(piece);
	}
	Piece &stored = pieces[slot];
	stored.slot = slot;
	stored.energy = std::rand() % 1000;
	return slot;
}

int32_t PiecePool::place(Board &board, const PieceType *type, Side side, int32_t x, int32_t y)
{
	Piece piece;
	piece.type = type;
	piece.side = side;
	piece.x = x;
	piece.y = y;
	board.updateCover(piece, +1);
	piece.dead = false;
	int32_t slot = addPiece(piece);
	board.occupant[Board::countIndex(x, y)] = slot;
	return slot;
}

int32_t PiecePool::blockChance(int32_t slot) const
{
	const Piece &piece = pieces[slot];
	return piece.side == Side::Black ? piece.type->blackBlockChance : piece.type->whiteBlockChance;
}

bool PiecePool::tryRemove(Board &board, int32_t slot)
{
	if(slot < 0)
		return true;
	if(std::rand() % 100 < blockChance(slot))
		return false;
	remove(board, slot);
	return true;
}

void PiecePool::remove(Board &board, int32_t slot)
{
	Piece &piece = pieces[slot];
	piece.dead = true;
	board.updateCover(piece, -1);
	board.occupant[Board::countIndex(piece.x, piece.y)] = -1;
	freeSlots.push_back(slot);
}
