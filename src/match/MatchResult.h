#pragma once

#include <cstdint>

// How a match stands: running until a king falls, then won by the side whose
// king stands, or drawn when both fell in the same step.
enum class MatchResult : uint8_t {
	Running,
	WhiteWins,
	BlackWins,
	Draw
};

// The banner the game shows at the end ("WHITE WINS!", "BLACK WINS!",
// "DRAW!"), or "running".
const char *resultText(MatchResult result);
