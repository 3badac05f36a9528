#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// Where a recording goes when the player names no file: the run's folder of
// recordings (replays/ under the working directory, or under the player's
// state folder for an installed game, see GameFolders), one file a match,
// named by the local start time and the seed, such as
// replays/2026-12-15-1530-seed-1234.velmor-replay.
namespace RecordingTarget {
	extern const std::string extension;

	// "2026-12-15-1530-seed-1234": the name before its extension.
	std::string baseName(std::time_t start, uint32_t seed);
	// Makes the folder when missing and gives a path in it that no file
	// holds yet ("-2", "-3" ... after the seed when the name is taken, as far
	// as it takes: an older recording is never written over). Gives
	// an empty path, after one WARNING entry, when the folder cannot be made.
	std::string prepare(std::time_t start, uint32_t seed);
}
