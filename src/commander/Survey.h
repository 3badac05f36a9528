#pragma once

#include "board/Piece.h"

#include <cstdint>
#include <vector>

class Match;

// A Survey is what a commander sees of the match when it decides, counted
// from its side's point of view in one pass over the pieces. It reads only
// what the player sees on the screen.
struct Survey {
	Survey(const Match &match, Side side);

	// Live own pieces by the type's place in the chess set.
	std::vector<int32_t> ownByType;
};
