/*
 * Keeps the records, the queue of free slots and the board's occupants and cover in step. A slot
 * leaves the front of the queue in addPiece and rejoins at the back in remove, so the one freed
 * longest ago is reused first. Both place and remove update the board, while addPiece leaves that
 * to its caller.
 */
#include "match/PiecePool.h"

#include "board/Board.h"
#include "foundation/Random.h"

#include <limits>

PiecePool::PiecePool()
{
	pieces.resize(initialSlots);
	for(int32_t slot = 0; slot < initialSlots; ++slot)
		freeSlots.push_back(slot);
}

PiecePool::PiecePool(std::vector<Piece> records)
	: pieces(std::move(records))
{
}

PiecePool::PiecePool(std::vector<Piece> records, std::deque<int32_t> freeSlots, const std::array<int32_t, 2> &removed)
	: pieces(std::move(records)), freeSlots(std::move(freeSlots)), removed(removed)
{
}

int32_t PiecePool::addPiece(Piece piece, Random &random)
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
	// Set after storing, since the copy brings along the caller's slot and energy.
	stored.slot = slot;
	stored.energy = random.below(1000);
	return slot;
}

int32_t PiecePool::place(Board &board, const PieceType *type, Side side, int32_t x, int32_t y, Random &random)
{
	Piece piece;
	piece.type = type;
	piece.side = side;
	piece.x = x;
	piece.y = y;
	board.updateCover(piece, +1);
	piece.dead = false;
	int32_t slot = addPiece(piece, random);
	board.setOccupant(Board::countIndex(x, y), slot);
	return slot;
}

bool PiecePool::tryRemove(Board &board, int32_t slot, int32_t blockChance, Random &random)
{
	if(slot < 0)
		return true;
	// Drawn even at chance 0, so the chance never shifts later draws; at 30, draws below 30 save
	// the piece.
	if(random.below(100) < blockChance)
		return false;
	remove(board, slot);
	return true;
}

void PiecePool::remove(Board &board, int32_t slot)
{
	Piece &piece = pieces[slot];
	piece.dead = true;
	// A count at the largest number stays there, as a full purse does: a
	// save may hold any count, and the match plays on from it.
	int32_t &count = removed[static_cast<size_t>(piece.side)];
	if(count < std::numeric_limits<int32_t>::max())
		++count;
	// The dead record still holds its type, side and cell, so the cover that place added can be
	// taken back.
	board.updateCover(piece, -1);
	board.setOccupant(Board::countIndex(piece.x, piece.y), -1);
	freeSlots.push_back(slot);
}
