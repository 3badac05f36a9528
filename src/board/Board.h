#pragma once

#include "board/Piece.h"
#include "foundation/ResourcePaths.h"

#include <cstdint>

// A Board is the playing field of one match: 400 x 280 cells, each knowing the
// piece that stands on it and how many reach entries of live White and Black
// pieces land on it. The count grids are stored column by column
// (x * 280 + y).
//
// Beside the counts it keeps, per cell, which sides cover it at all: the one
// thing the board's picture shows, kept up to date when a count starts or
// stops being zero, so a picture can find what changed without counting.
//
// The Board knows nothing of the pool or of any picture: callers hand it
// piece records and slot numbers. It is large (about 1.5 MB), so it lives on
// the heap.
class Board {
public:
	static constexpr int width = ResourcePaths::boardWidth;
	static constexpr int height = ResourcePaths::boardHeight;
	static constexpr int cellCount = width * height;
	// Bits of coverSides.
	static constexpr uint8_t blackCovers = 1;
	static constexpr uint8_t whiteCovers = 2;

	Board();

	static int countIndex(int x, int y) { return x * height + y; }
	static bool onBoard(int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < width && y < height; }

	// Adds delta to the cover of every cell the piece reaches ("a" and "ma"
	// entries; entries off the board are skipped).
	void updateCover(const Piece &piece, int32_t delta);
	// The slot of the piece on the cell (by countIndex), or -1.
	int32_t occupantAt(int cell) const { return occupant[cell]; }
	void setOccupant(int cell, int32_t slot) { occupant[cell] = slot; }
	// How many reach entries of the side's live pieces land on the cell.
	int32_t blackCoverAt(int cell) const { return blackCover[cell]; }
	int32_t whiteCoverAt(int cell) const { return whiteCover[cell]; }
	// Which sides cover the cell at all: blackCovers and whiteCovers bits.
	uint8_t sidesAt(int cell) const { return coverSides[cell]; }

	// The whole grids, column by column, for the loops that read every cell
	// (the piece AI's scoring, the pictures).
	const int32_t *occupants() const { return occupant; }
	const int32_t *coverOf(Side side) const { return side == Side::White ? whiteCover : blackCover; }
	const uint8_t *coverSideGrid() const { return coverSides; }

private:
	// Sets counts by hand, for tests.
	friend class BoardSetup;

	int32_t occupant[cellCount];
	int32_t blackCover[cellCount];
	int32_t whiteCover[cellCount];
	uint8_t coverSides[cellCount];
};
