#pragma once

#include "foundation/SteadyTime.h"

#include <cstdint>

// A StepPace tells how many steps of a match are due by now when the match
// makes a steady number of steps a second of playing time, whatever the
// frame rate of whoever makes them: 60 in a match played by people. Paused
// time does not count. A step that could not be made in time (the other
// machine's orders were late) is still due, so the match catches up, but
// only so far: a long wait is not followed by a rush.
class StepPace {
public:
	explicit StepPace(int32_t stepsPerSecond, SteadyTime::Source source = nullptr);

	// Starts counting from now, with no step due.
	void start();
	void pause();
	void resume();
	bool paused() const { return pausedAt >= 0; }
	bool started() const { return begun; }

	// Steps due and not yet made; 0 before start() and while paused.
	int32_t due() const;
	// A step was made.
	void stepMade() { ++made; }
	// Forgets the steps due beyond that many.
	void catchUpAtMost(int32_t steps);
	// Microseconds until the next step is due; 0 when one is due now.
	int64_t untilNext() const;
	int32_t rate() const { return stepsPerSecond; }

private:
	int64_t stepsBy(int64_t time) const;

private:
	int32_t stepsPerSecond;
	SteadyTime::Source now;
	bool begun = false;
	// The time of step 0, moved on by every pause and forgotten backlog.
	int64_t origin = 0;
	int64_t pausedAt = -1;
	int64_t made = 0;
};
