#pragma once

#include "commander/Strength.h"

#include <cstdint>
#include <string>
#include <vector>

// The command line of the headless match runner:
//   velmor-sim [--seed S] [--steps N] [--matches K] [--jobs N] [--dump FILE]
//              [--white LEVEL] [--black LEVEL]
//   velmor-sim --replay FILE [--dump FILE]
//   velmor-sim --merge FILE...
//   velmor-sim --data-digest
struct SimOptions {
	uint32_t seed = 1;
	int32_t steps = 10000;
	uint32_t matches = 1;
	// Threads that play matches side by side; 0 until given: one a core.
	uint32_t jobs = 0;
	// Empty: no dump; "-": standard output.
	std::string dumpFile;
	// Empty: play matches from seeds.
	std::string replayFile;
	// The commander of each side; None: the side plays on its own.
	Strength white = Strength::None;
	Strength black = Strength::None;
	// The outputs of earlier runs to add up; empty: no merge.
	std::vector<std::string> mergeFiles;
	bool dataDigestAsked = false;
	bool helpAsked = false;

	// Reads the arguments after the program name. On a bad argument it
	// returns false with the reason in error.
	bool parse(const std::vector<std::string> &arguments, std::string &error);

	static const char *usage();
};
