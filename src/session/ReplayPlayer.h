#pragma once

#include "session/ReplayReader.h"
#include "session/ReplayRecord.h"

#include <array>
#include <cstdint>
#include <string>

class Match;
class MatchObserver;

// A ReplayPlayer plays a replay file's records into a match built from the
// file's seed: each order at its step, each hash compared with the match's
// own. It stops at the end of the recording, at the first hash (or end) the
// match does not agree with, or at a line the reader refuses. An observer
// hears the recorded orders and the steps as if a commander gave and made
// them.
class ReplayPlayer {
public:
	enum class State {
		Playing,
		// The recording is played to its end and everything matched.
		Finished,
		// The match no longer plays what was recorded.
		Differs,
		// A line of the file is not a replay record.
		Malformed
	};

	// What the playing holds besides the match and the reading: the record
	// read ahead and what was counted so far.
	struct Progress {
		State current = State::Playing;
		ReplayRecord pending;
		bool hasPending = false;
		int32_t matched = 0;
		int32_t differsAt = -1;
		std::string reason;
		std::array<int32_t, 2> orders = {0, 0};
	};
	// Where the playing stands between two steps, besides the match. With
	// the match's state of that step it takes the replay back there.
	struct Position {
		ReplayReader::Position reading;
		Progress progress;
	};

	// The reader has read the head, and the match was built from its seed.
	ReplayPlayer(Match &match, ReplayReader &reader);

	// Applies the records due before the next step, makes the step and
	// checks the records due right after it. Does nothing once stopped.
	void advance();
	// The observer hears each recorded order just before it is applied and
	// each step just after it is made; null for none.
	void setObserver(MatchObserver *observer) { listener = observer; }

	// Where it stands now; an offset of -1 in its reading when the file
	// cannot go back.
	Position position() const;
	// Plays on from a position it gave, the match having been put back to
	// that position's step. False, changing nothing, when the reader cannot
	// go there.
	bool seek(const Position &position);

	State state() const { return now.current; }
	bool playing() const { return now.current == State::Playing; }
	int32_t hashesMatched() const { return now.matched; }
	// The orders played for the side so far, as a record of the match
	// counts them (those the match ignores left out).
	int32_t ordersPlayed(Side side) const { return now.orders[static_cast<size_t>(side)]; }
	// Where the match parted from the recording.
	int32_t differingStep() const { return now.differsAt; }
	// Why it stopped, in a sentence: what differs, or the reader's
	// "FILE:LINE: reason".
	const std::string &problem() const { return now.reason; }

private:
	void applyDue();
	void differ(int32_t step, const std::string &why);

private:
	Match &match;
	ReplayReader &reader;
	MatchObserver *listener = nullptr;
	Progress now;
};
