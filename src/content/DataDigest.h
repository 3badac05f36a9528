#pragma once

#include "foundation/ResourcePaths.h"

#include <cstdint>
#include <string>

// The data digest names a data set by what the match reads of it, so a replay
// can tell whether it is being played over the data set it was recorded with.
// It is an FNV-1a 64 hash over every text file the match reads, in the order
// it reads them (the behaviour list, each behaviour file it names, the chess
// set list, each piece file it names): for each, its name under Resources/
// ("AI/behaviours", "Pieces/pawn"), a zero byte, its bytes, then their count
// as eight bytes, lowest first. A file that cannot be opened gives its name,
// a zero byte and eight bytes of ff. Pictures, the font and the Button list
// play no part in a match and are left out.
uint64_t dataDigest(const std::string &resourcesDir = ResourcePaths::resourcesDir);
