#pragma once

#include <cstdint>

class Match;

// The state hash sums up where a match stands, so that a replay can tell at a
// glance whether it still plays the match it recorded: FNV-1a 64 over 32-bit
// signed values written lowest byte first: for every live piece in slot
// order its slot, its type's place in the chess set, its side (White 0,
// Black 1), x, y and energy; then White's money and Black's money.
// Selections, destinations, behaviours, rates and block chances are left out:
// what they change shows in the pieces or the money soon enough.
uint64_t stateHash(const Match &match);
