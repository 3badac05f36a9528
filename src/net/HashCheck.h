#pragma once

#include "match/MatchResult.h"
#include "net/OutOfSyncSave.h"

#include <cstdint>
#include <map>
#include <string>

class MatchSession;

// A HashCheck holds the state hashes a network match makes on this machine
// against those another machine sends of the same match: every hashed step,
// then the end. A player checks the other player's so, and a watcher the
// host's. The other machine's hash of a step arrives after this one has
// played on, so the session as it stood at every step still to be compared
// is kept, for the save a difference leaves.
//
// It only compares: whoever holds it says when (a match that already
// stopped compares nothing more) and what follows from a difference.
class HashCheck {
public:
	// What a comparison found.
	enum class Verdict { Open, Agreed, Differs };
	// Where a match ended: its last step, the hash there and the result.
	struct Ending {
		int32_t step = -1;
		uint64_t hash = 0;
		MatchResult result = MatchResult::Running;
	};
	// The step the two differ at and each machine's hash of it (0 where
	// this match never stood at that step); step -1 while none differ.
	struct Fault {
		int32_t step = -1;
		uint64_t own = 0;
		uint64_t other = 0;
	};

	// Whether the step is one whose hash the two machines exchange.
	static bool hashed(int32_t step);

	// This machine's match made its step, its last when it ends there: keeps
	// the session and the hash when the step is hashed or the end. Gives
	// that hash, 0 for any other step.
	uint64_t stepMade(const MatchSession &session, bool ends);

	// Why the other machine's hash of the step is out of turn: not a hashed
	// step, or not after the last it sent. Empty when it may be taken.
	std::string hashOutOfTurn(int32_t step) const;
	void takeHash(int32_t step, uint64_t hash);
	// Why the other machine's end at the step is out of turn: a second end,
	// or one past the match's last step. Empty when it may be taken.
	std::string endOutOfTurn(int32_t step, int32_t lastStep) const;
	void takeEnd(const Ending &end);

	// Compares the two hashes of the step once both are in. Agreed ones
	// are dropped, and what was kept up to that step with them, but for the
	// end's, which is compared by itself.
	Verdict compare(int32_t step);
	// Compares the two ends once the other's is in. A match here that ended
	// at no step the other's ended at differs as soon as it stands at that
	// step (its state there kept for the save) or past it.
	Verdict compareEnds(const MatchSession &session);

	const Fault &fault() const { return where; }
	// Hashes compared and found equal.
	int32_t agreed() const { return agreedCount; }
	// This machine's match made its last step.
	bool ended() const { return ownEnd.step >= 0; }
	const Ending &ownEnding() const { return ownEnd; }
	// The oldest hashed step of this machine whose other hash has not come;
	// -1 when none waits.
	int32_t oldestUnanswered() const;
	OutOfSyncSave &save() { return kept; }
	const OutOfSyncSave &save() const { return kept; }

private:
	Verdict differ(int32_t step, uint64_t own, uint64_t other);

private:
	std::map<int32_t, uint64_t> ownHashes;
	std::map<int32_t, uint64_t> otherHashes;
	int32_t lastOtherHash = 0;
	int32_t agreedCount = 0;
	Ending ownEnd;
	Ending otherEnd;
	OutOfSyncSave kept;
	Fault where;
};
