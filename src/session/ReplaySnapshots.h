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
// Their number and their memory are bounded: once either would be passed,
// every other one is dropped and they are taken half as often, so a
// recording of any length keeps a bounded number, spread over the whole of
// it, step 0's always among them.
class ReplaySnapshots {
public:
	static constexpr int32_t interval = 600;
	// Enough to keep a 200,000-step recording at one every 600 steps.
	static constexpr size_t mostKept = 384;
	// A snapshot takes 48 bytes a piece record: 188 KB for the 4,000
	// records a match starts with, 235 KB for the 5,019 of a match played
	// 200,000 steps, 750 KB for a board crowded to 16,000.
	static constexpr size_t mostBytes = size_t(128) << 20;

	struct Snapshot {
		MatchState match;
		ReplayPlayer::Position replay;
	};

	explicit ReplaySnapshots(size_t most = mostKept, size_t budget = mostBytes);
	// The memory one takes, near enough.
	static size_t bytesOf(const Snapshot &snapshot);

	// Whether a snapshot of that step is to be taken: a step the spacing
	// falls on, past the last one kept. Asked after every step, before the
	// state is copied.
	bool due(int32_t step) const;
	// Keeps it, thinning them first as often as the bounds ask.
	void keep(Snapshot snapshot);
	// The latest one at or before the step, or null when none is.
	const Snapshot *atOrBefore(int32_t step) const;

	size_t size() const { return kept.size(); }
	size_t bytes() const { return held; }
	// Steps between two snapshots now: 600, doubled at each thinning.
	int32_t spacing() const { return every; }
	const std::vector<Snapshot> &all() const { return kept; }

private:
	// Every other one goes, step 0's stays: those left fall on the doubled
	// spacing, and so do the ones taken from now on.
	void thin();

private:
	size_t most;
	size_t budget;
	size_t held = 0;
	int32_t every = interval;
	// In step order.
	std::vector<Snapshot> kept;
};
