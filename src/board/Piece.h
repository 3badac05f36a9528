#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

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

// The side's name as the game writes it in its log, its recordings and its
// messages.
inline const char *sideName(Side side)
{
	return side == Side::White ? "White" : "Black";
}

// A rectangle of cells: left, top, width, height. The area a piece is sent
// to, and the area a selection or an order covers.
struct CellRect {
	int32_t left = 0;
	int32_t top = 0;
	int32_t width = 400;
	int32_t height = 280;

	bool operator==(const CellRect &other) const
	{
		return left == other.left && top == other.top && width == other.width && height == other.height;
	}
	bool operator!=(const CellRect &other) const { return !(*this == other); }
};

// One piece on the board, a plain record copied by value. A piece has no
// rate, behaviour or block chance of its own: all three are its side's
// settings for its type, read at the moment they are used. Identity is the slot number in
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
	// The side's control groups the piece belongs to, bit N for group N. A
	// piece arrives in none, whatever the piece its slot held before; like
	// the selection, it is no part of the state hash.
	uint16_t groups = 0;
	CellRect destination;

	// One step's energy. The sum saturates at the 32-bit limits: a rate far
	// above the cost of a turn keeps the piece acting on every step, and a
	// hugely negative one never lets it act, instead of wrapping around.
	void gainEnergy(int32_t rate)
	{
		int64_t sum = int64_t(energy) + rate;
		energy = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
			std::numeric_limits<int32_t>::max()));
	}
};
