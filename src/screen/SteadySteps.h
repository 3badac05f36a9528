#pragma once

#include "foundation/SteadyTime.h"
#include "session/StepPace.h"

#include <cstdint>

// SteadySteps are the steps of each frame of a match played at a steady pace:
// 60 a second of playing time whatever the frame rate, several in a slow frame
// and none in a fast one, but at most 8 in one frame, so that a machine that
// stalled catches up over the frames that follow instead of leaping ahead.
// The pace stands still while the match is paused, and starts only once the
// opening help picture is closed: a player who reads it first loses nothing.
class SteadySteps {
public:
	static constexpr int32_t mostPerFrame = 8;

	// The time source is the steady clock for none.
	SteadySteps(int32_t stepsPerSecond, SteadyTime::Source clock = nullptr);

	// The frame's look, before its steps: whether the match may run yet
	// (the opening help closed) and whether it is paused.
	void follow(bool mayStart, bool paused);
	// The steps to make in this frame.
	int32_t dueThisFrame() const;
	void stepMade() { pace.stepMade(); }
	bool started() const { return pace.started(); }

private:
	StepPace pace;
};
