#pragma once

#include "board/Piece.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

class Board;
class Random;

// One possible move of the piece AI.
struct MoveCandidate {
	int32_t score = 0;
	// A draw that orders candidates of equal score.
	int32_t tieBreak = 0;
	int32_t x = 0;
	int32_t y = 0;
};

// The PiecePool holds every piece of a match as plain records addressed by slot
// number, with a first-in first-out queue of free slots: a captured piece
// leaves a hole that a later piece fills, and nobody moves. It also keeps the
// AI's scratch list of candidates between turns, so its storage is reused.
class PiecePool {
public:
	static constexpr int32_t initialSlots = 4000;

	PiecePool();
	// A pool holding these records in their slots, with no slot free: a
	// copy of a match's pieces to take turns on apart from it.
	explicit PiecePool(std::vector<Piece> records);
	// A pool as a save left it: the records in their slots, the free slots in
	// their order and each side's removals so far. The board is not touched.
	PiecePool(std::vector<Piece> records, std::deque<int32_t> freeSlots, const std::array<int32_t, 2> &removed);

	// Stores a copy of the record in the oldest free slot (or a new one when
	// none is free) with a random starting energy, so that pieces placed
	// together do not all act in the same frame. Does not touch the Board.
	int32_t addPiece(Piece piece, Random &random);
	// The one way a new piece enters the board: cover first, then the record,
	// then the occupant. The cell must be empty.
	int32_t place(Board &board, const PieceType *type, Side side, int32_t x, int32_t y, Random &random);
	// Takes the piece off the board unless its block chance (in percent)
	// saves it. True when it was removed or there was nothing to remove.
	bool tryRemove(Board &board, int32_t slot, int32_t blockChance, Random &random);
	// The removal itself, once the block chance has been rolled.
	void remove(Board &board, int32_t slot);
	// Pieces of the side that left the board so far, captured or sold; at
	// the largest 32-bit number it counts no further.
	int32_t removedOf(Side side) const { return removed[static_cast<size_t>(side)]; }

	// The records in slot order, dead ones included. A record's fields may
	// change; which slot holds which piece, and the free slots, change only
	// through the operations above.
	const std::vector<Piece> &records() const { return pieces; }
	Piece &record(int32_t slot) { return pieces[static_cast<size_t>(slot)]; }
	const Piece &record(int32_t slot) const { return pieces[static_cast<size_t>(slot)]; }
	std::vector<Piece>::iterator begin() { return pieces.begin(); }
	std::vector<Piece>::iterator end() { return pieces.end(); }
	std::vector<Piece>::const_iterator begin() const { return pieces.begin(); }
	std::vector<Piece>::const_iterator end() const { return pieces.end(); }
	size_t size() const { return pieces.size(); }
	// The free slots, the oldest first: the next piece takes the front one.
	const std::deque<int32_t> &freeQueue() const { return freeSlots; }
	// The AI's list of candidates, kept between turns for its storage.
	std::vector<MoveCandidate> &scratch() { return candidates; }

private:
	std::vector<Piece> pieces;
	std::deque<int32_t> freeSlots;
	std::vector<MoveCandidate> candidates;

private:
	// Counted here, where every removal passes: a record's slot is reused,
	// so the records alone cannot tell how many pieces a side lost.
	std::array<int32_t, 2> removed = {0, 0};
};
