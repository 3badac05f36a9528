#pragma once

#include "board/Piece.h"

#include <cstdint>
#include <vector>

class Match;

// A Survey is what a commander sees of the match when it decides: one pass
// over the pieces, counted from its side's point of view. It reads only what
// the player sees on the screen: where every piece stands, which of its own
// are selected.
struct Survey {
	// How far, in cells on either axis, a piece counts as near a king.
	static constexpr int32_t nearKing = 40;

	Survey(const Match &match, Side side, const CellRect &stage);

	// Live own pieces by the type's place in the chess set.
	std::vector<int32_t> ownByType;
	int32_t own = 0;
	int32_t enemy = 0;
	int32_t ownSelected = 0;
	int32_t ownKingX = 0, ownKingY = 0;
	int32_t enemyKingX = 0, enemyKingY = 0;
	// Enemy pieces near the own king, and own pieces there.
	int32_t threats = 0;
	int32_t guards = 0;
	// Own pieces near the enemy king, and enemy pieces there.
	int32_t attackers = 0;
	int32_t defenders = 0;
	// Own pieces inside the stage, where the commander masses them.
	int32_t massed = 0;
};
