#pragma once

#include <cstdint>

// Playing time: a match's steps as its players live them. A match between
// people, or against the opponent, runs this many steps a second; the clock
// on the panel, the graphs' seconds, a save's playing time and the network's
// pace all count by it, so that a second means the same everywhere.
namespace PlayingTime {
	constexpr int32_t stepsPerSecond = 60;
}
