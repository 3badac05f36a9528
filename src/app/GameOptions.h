#pragma once

#include "board/Piece.h"
#include "commander/Strength.h"
#include "net/NetAddress.h"
#include "net/NetProtocol.h"

#include <cstdint>
#include <string>
#include <vector>

// The game's command line:
//   velmor [--seed S] [--record [FILE]] [--opponent LEVEL]
//   velmor --load FILE [--opponent LEVEL] [--record [FILE]]
//   velmor --replay FILE
//   velmor --host [[ADDRESS:]PORT] [--side white|black] [--seed S] [--rejoin-wait SECONDS] [--record [FILE]]
//   velmor --load FILE --host [[ADDRESS:]PORT] [--rejoin-wait SECONDS] [--record [FILE]]
//   velmor --join HOST[:PORT] [--record [FILE]]
//   velmor --watch HOST[:PORT]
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
	// A match with another player over the network: hosted here, or joined.
	bool hosting = false;
	bool joining = false;
	// A network match watched, not played.
	bool watching = false;
	NetAddress address;
	// The side the host plays.
	Side hostSide = Side::White;
	bool sideGiven = false;
	// How long the host waits for a player who left to join again.
	int32_t rejoinSeconds = NetProtocol::rejoinSeconds;
	bool rejoinGiven = false;
	bool helpAsked = false;

	bool network() const { return hosting || joining; }

	// Reads the arguments after the program name. On a bad argument it
	// returns false with the reason in error.
	bool parse(const std::vector<std::string> &arguments, std::string &error);

	static const char *usage();

private:
	bool checkNetwork(std::string &error) const;
};
