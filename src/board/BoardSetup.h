#pragma once

#include "board/Board.h"

#include <cstdint>

// A BoardSetup sets a board's cover counts by hand, past anything pieces
// could reach, for the tests of the scoring's arithmetic. Only tests include
// it; the game's code keeps its counts by updateCover alone.
class BoardSetup {
public:
	explicit BoardSetup(Board &board) : board(board) {}

	void setCover(Side side, int cell, int32_t count)
	{
		(side == Side::White ? board.whiteCover : board.blackCover)[cell] = count;
	}

private:
	Board &board;
};
