#pragma once

#include "match/MatchStats.h"
#include "session/SaveFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Match;
class MatchSession;

// A save written, or why not.
struct SaveWritten {
	bool written = false;
	// Where it was written.
	std::string path;
	// Why it was not, in a sentence.
	std::string reason;

	explicit operator bool() const { return written; }
};

// Saves the session's match to the path, over the data set under
// Resources/: the whole file goes to a new file beside the path, and takes
// its name only once it is on the disk (see WholeFile), so a failure leaves
// whatever the path held as it was. A session that watches a replay is not
// saved: the replay's own file holds that match.
SaveWritten writeSave(const MatchSession &session, const std::string &path, const SaveView &view = SaveView());
// The same under a name no file holds: the stem and the extension of saves,
// or "-2", "-3" ... after the stem when that is taken (see
// WholeFile::writeNew), never over another save.
SaveWritten writeNewSave(const MatchSession &session, const std::string &stem, const SaveView &view = SaveView());

// A save read and its match and session made from it, ready to play on; or
// why not. Nothing but the new session is made or changed: a match already
// running goes on as it was whatever the file holds.
struct LoadedSave {
	enum class Fault {
		None,
		// The file cannot be read.
		Unreadable,
		// Not a save this game can trust: its form, its checksum, its numbers,
		// a state that can be no match, a hash that does not match the state.
		Damaged,
		// Saved over another data set than the one here: the same state
		// would play on another game.
		OtherData
	};

	std::unique_ptr<MatchSession> session;
	// The session's match, for those that set up positions by hand.
	Match *match = nullptr;
	SaveView view;
	// The graphs' record the save kept, in step order; empty for a save made
	// before records were kept, whose record starts at its step.
	std::vector<StatsSample> record;
	Fault fault = Fault::None;
	// "FILE: reason" or "FILE:LINE: reason".
	std::string problem;

	// The exit status that refuses it: 1 for another data set, 2 for any
	// other fault, 0 when it loaded.
	int status() const;
};

// Reads the save and makes its match over the data set under resourcesDir.
LoadedSave loadSave(const std::string &path, const std::string &resourcesDir);
// The same from a save's text, which the messages call by the name.
LoadedSave loadSaveText(std::string text, const std::string &name, const std::string &resourcesDir);

// Whether a loaded save's state is what its orders play from its seed: a
// match built from the seed, its history's orders applied at their steps and
// its hashes compared, then stepped on to the save's step, and its whole
// state compared with the save's. step is where it stopped: the save's step
// when everything matched, otherwise the step where it first parted.
struct SaveCheck {
	bool matches = false;
	int32_t step = 0;
};
SaveCheck checkSave(const LoadedSave &save, const std::string &resourcesDir);
