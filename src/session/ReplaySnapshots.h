#pragma once

#include "match/MatchState.h"
#include "session/ReplayPlayer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The ReplaySnapshots are what lets the replay viewer go back: the watched
// match as it stood every 600 steps (step 0 included), each with where the
// replay's playing stood then, kept in memory. Going back to a step puts the
// match and the replay back to the nearest of them at or before it, and the
// replay plays on from there, its hashes checked again on the way: a jump
// back costs at most the steps of a jump forward.
//
// Their number is bounded: once full, every other one is dropped and they
// are taken half as often, so a recording of any length keeps at most that
// many, spread over the whole of it.
class ReplaySnapshots {
public:
	static constexpr int32_t interval = 600;
	// A snapshot of a crowded board takes a few hundred kilobytes: this many
	// keep a 200,000-step recording at one every 600 steps.
	static constexpr size_t mostKept = 384;

	struct Snapshot {
		MatchState match;
		ReplayPlayer::Position replay;
	};

	explicit ReplaySnapshots(size_t most = mostKept);

	// Whether a snapshot of that step is to be taken: a step the spacing
	// falls on, past the last one kept. Asked after every step, before the
	// state is copied.
	bool due(int32_t step) const;
	// Keeps it, thinning them first when full.
	void keep(Snapshot snapshot);
	// The latest one at or before the step, or null when none is.
	const Snapshot *atOrBefore(int32_t step) const;

	size_t size() const { return kept.size(); }
	// Steps between two snapshots now: 600, doubled at each thinning.
	int32_t spacing() const { return every; }
	const std::vector<Snapshot> &all() const { return kept; }

private:
	size_t most;
	int32_t every = interval;
	// In step order.
	std::vector<Snapshot> kept;
};
