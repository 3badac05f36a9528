/*
 * Gates a StepPace by start and pause and caps its steps a frame; follow comes before dueThisFrame
 * in each frame.
 */
#include "screen/SteadySteps.h"

#include <algorithm>

SteadySteps::SteadySteps(int32_t stepsPerSecond, SteadyTime::Source clock)
	: pace(stepsPerSecond, clock)
{
}

void SteadySteps::follow(bool mayStart, bool paused)
{
	if(mayStart && !pace.started())
		pace.start();
	if(paused)
		pace.pause();
	else
		pace.resume();
}

int32_t SteadySteps::dueThisFrame() const
{
	return std::min(pace.due(), mostPerFrame);
}
