#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ReplayReader;

// A replay file opened and its head read, ready to watch; or why not. The
// game and velmor-sim open replays the same way and word the reason each in
// its own voice.
struct OpenedReplay {
	enum class Fault {
		None,
		// The file cannot be opened.
		Unreadable,
		// The head is no replay's: problem says "FILE:LINE: reason".
		NoReplay,
		// Recorded over another data set than the one here: the same orders
		// would play another match.
		OtherData
	};

	std::unique_ptr<ReplayReader> reader;
	Fault fault = Fault::None;
	std::string problem;
	// The data digests of the recording and of the data set here.
	uint64_t recordedData = 0;
	uint64_t hereData = 0;

	// The exit status that refuses it: 2 for a file that is no replay, 1 for
	// another data set, 0 when it opened.
	int status() const;
};

// Opens the replay and reads its head, before anything is built from it: the
// data set is the one under resourcesDir.
OpenedReplay openReplay(const std::string &path, const std::string &resourcesDir);
