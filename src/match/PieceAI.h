#pragma once

#include "board/Piece.h"
#include "content/Behaviour.h"

#include <cstdint>

class Board;
class PiecePool;
class Random;
class SideSettings;

// One action of one piece: it lists the cells its type can reach, scores each
// with its side's behaviour, takes the best and goes there, capturing an enemy
// there unless the enemy's block chance turns the capture back. There is no
// search ahead and no memory between turns. The behaviour and the victim's
// block chance are their sides' settings for their types.
void takeTurn(PiecePool &pool, int32_t slot, Board &board, const SideSettings &settings, Random &random);

// The behaviour's score of the target cell for the piece in the slot; capture
// tells whether a move there would take a piece. Sums wrap around in 32 bits.
int32_t score(const Behaviour &behaviour, const PiecePool &pool, int32_t slot, const Board &board,
	bool capture, int32_t tx, int32_t ty);

// How many cells the target lies outside the piece's destination, counted
// along each axis (zero anywhere inside it, edges included).
int32_t destinationDistance(const Piece &piece, int32_t tx, int32_t ty);
