#pragma once

#include "commander/Strength.h"

#include <cstdint>
#include <string>
#include <vector>

// The game's command line:
//   velmor [--seed S] [--record [FILE]] [--opponent LEVEL]
//   velmor --load FILE [--record [FILE]]
//   velmor --replay FILE
// With none of them the game starts as it always has: a match seeded from
// the clock, and no file written but its log.
struct GameOptions {
	bool seedGiven = false;
	uint32_t seed = 0;
	bool record = false;
	// Empty: a file of its own under replays/.
	std::string recordFile;
	// Empty: no replay to watch.
	std::string replayFile;
	// Empty: a new match, not one from a save.
	std::string loadFile;
	// Who commands the side the player does not: nobody unless given.
	Strength opponent = Strength::None;
	bool opponentGiven = false;
	bool helpAsked = false;

	// Reads the arguments after the program name. On a bad argument it
	// returns false with the reason in error.
	bool parse(const std::vector<std::string> &arguments, std::string &error);

	static const char *usage();
};
