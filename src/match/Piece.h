#pragma once

#include <cstdint>

class PieceType;

// The two sides of a match, one byte each.
enum class Side : uint8_t {
	White = 0,
	Black = 1
};

inline Side otherSide(Side side)
{
	return side == Side::White ? Side::Black : Side::White;
}

// The area a piece is sent to, in cells: left, top, width, height.
struct Destination {
	int32_t left = 0;
	int32_t top = 0;
	int32_t width = 400;
	int32_t height = 280;
};

// One piece on the board, a plain record copied by value. A piece has no
// rate, behaviour or block chance of its own: all three come from its type,
// for its side, at the moment they are used. Identity is the slot number in
// the pool, never the record's address.
struct Piece {
	int32_t energy = 0;
	const PieceType *type = nullptr;
	Side side = Side::Black;
	int32_t x = 0;
	int32_t y = 0;
	// Set by the pool when it stores the record.
	int32_t slot = -1;
	// True when the record is no piece on the board: never used, removed or
	// captured.
	bool dead = true;
	bool selected = false;
	Destination destination;
};
