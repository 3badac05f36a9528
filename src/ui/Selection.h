#pragma once

#include "match/Piece.h"

class PiecePool;

// The end of a drag, in board cells with their fractions. A selection
// (order false) marks exactly the live pieces of the side inside the cells
// the two corners span, and unmarks every other record; an order (order true)
// sends the side's selected live pieces to that rectangle. Both end cells
// are inside.
void applyDragRectangle(PiecePool &pool, Side side, bool order, float x0, float y0, float x1, float y1);

// The cells the drag spans: columns left .. left + width - 1, rows likewise.
Destination dragCells(float x0, float y0, float x1, float y1);

// The price of the next speed or block purchase at this level.
int64_t upgradePrice(int64_t level);
