#pragma once

#include "board/Piece.h"
#include "commander/Strength.h"
#include "net/NetAddress.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The command line of the headless match runner:
//   velmor-sim [--seed S] [--steps N] [--matches K] [--jobs N] [--dump FILE]
//              [--white LEVEL] [--black LEVEL] [--stats FILE]
//   velmor-sim --tournament A B --pairs N [--seed S] [--steps N] [--jobs N]
//              [--sprt ELO0 ELO1 ALPHA BETA]
//   velmor-sim --replay FILE [--dump FILE] [--stats FILE]
//   velmor-sim --load FILE [--steps N] [--save FILE] [--dump FILE] [--stats FILE]
//   velmor-sim --check-save FILE
//   velmor-sim --merge FILE...
//   velmor-sim --data-digest
//   velmor-sim --host [[ADDRESS:]PORT] --white LEVEL|--black LEVEL [--seed S]
//              [--load FILE] [--steps N] [--speed K] [--rejoin-wait SECONDS]
//              [--record FILE] [--dump FILE]
//   velmor-sim --join HOST[:PORT] --white LEVEL|--black LEVEL [--record FILE]
//              [--dump FILE]
// A single match from a seed may also be saved where it stops (--save).
struct SimOptions {
	uint32_t seed = 1;
	int32_t steps = 10000;
	uint32_t matches = 1;
	// Threads that play matches side by side; 0 until given: one a core.
	uint32_t jobs = 0;
	// Empty: no dump; "-": standard output.
	std::string dumpFile;
	// The match's record; empty: none; "-": standard output.
	std::string statsFile;
	// Empty: play matches from seeds.
	std::string replayFile;
	// Where the match is saved when it stops; empty: nowhere.
	std::string saveFile;
	// The save the match goes on from; empty: a match from a seed.
	std::string loadFile;
	// The save to check against its own orders; empty: none.
	std::string checkSaveFile;
	// The commander of each side; None: the side plays on its own.
	Strength white = Strength::None;
	Strength black = Strength::None;
	// A paired tournament of A against B, and its stopping rule.
	bool tournament = false;
	Strength playerA = Strength::None;
	Strength playerB = Strength::None;
	uint32_t pairs = 1;
	bool sprt = false;
	double sprtElo0 = 0.0, sprtElo1 = 0.0, sprtAlpha = 0.0, sprtBeta = 0.0;
	// The outputs of earlier runs to add up; empty: no merge.
	std::vector<std::string> mergeFiles;
	// A seat of a network match: hosting on the address, or joining the
	// host there.
	bool hosting = false;
	bool joining = false;
	// A watcher of the match hosted at the address.
	bool watching = false;
	NetAddress address;
	// The side the seat plays, whose commander is white or black.
	Side seatSide = Side::White;
	// The host's pace: that many times 60 steps a second.
	int32_t speed = 1;
	// How long the host waits for a player who left to join again, in
	// seconds; 0: the match ends there.
	int32_t rejoinSeconds = 0;
	// Empty: no recording.
	std::string recordFile;
	bool dataDigestAsked = false;
	bool helpAsked = false;

	// Reads the arguments after the program name. On a bad argument it
	// returns false with the reason in error.
	bool parse(const std::vector<std::string> &arguments, std::string &error);

	bool network() const { return hosting || joining; }

	static const char *usage();

private:
	// The values of --tournament or --sprt after the flag at i, moving i
	// past them.
	bool parseTournament(const std::vector<std::string> &arguments, size_t &i, std::string &error);
	// What a tournament cannot be used with, and what it needs.
	bool checkTournament(const std::set<std::string> &given, std::string &error) const;
	bool checkNetwork(const std::set<std::string> &given, std::string &error) const;
	// What the saves' options cannot be used with.
	bool checkSaves(const std::set<std::string> &given, std::string &error) const;
};
