#pragma once

#include <cstdint>
#include <string>

// A RejoinToken is what a player who joined a match shows its host to take
// its seat back after its game or its link failed: the host draws it at the
// first join and sends it in its welcome, and the joiner keeps it in a small
// file of its own among its saves, so that a game started again finds it.
// The file holds the token of the last match joined, with the host's address
// as the player gave it; a token is shown only to that address again:
//
//   velmor-rejoin-token 1
//   host 192.168.1.20:36920
//   token 5f3a0c9e21d4b887
//
// The file is outside input: one that does not hold is warned of and taken
// for none.
namespace RejoinToken {
	// The file's name in the folder (ending in '/', or empty for the working
	// folder).
	std::string path(const std::string &folder);
	// The token kept for the address; 0 when none is (no file, another
	// host's, or a file that does not hold: a WARNING entry).
	uint64_t read(const std::string &folder, const std::string &address);
	// Keeps the token for the address, over any kept before; false when it
	// cannot be written (a WARNING entry).
	bool write(const std::string &folder, const std::string &address, uint64_t token);
	// A token no one can guess from the match: from the system's source of
	// random numbers, never the match's own generator. Never 0.
	uint64_t draw();
}
