#include "session/StepPace.h"

#include <algorithm>

StepPace::StepPace(int32_t stepsPerSecond, SteadyTime::Source source)
	: stepsPerSecond(std::max(1, stepsPerSecond)), now(SteadyTime::orSteady(source))
{
}

void StepPace::start()
{
	begun = true;
	origin = now();
	pausedAt = -1;
	made = 0;
}

void StepPace::pause()
{
	if(begun && pausedAt < 0)
		pausedAt = now();
}

void StepPace::resume()
{
	if(pausedAt < 0)
		return;
	origin += now() - pausedAt;
	pausedAt = -1;
}

// Whole steps since the origin, counted in integers: a long match must not
// drift by rounding.
int64_t StepPace::stepsBy(int64_t time) const
{
	return std::max<int64_t>(0, time - origin) * stepsPerSecond / 1000000;
}

int32_t StepPace::due() const
{
	if(!begun || pausedAt >= 0)
		return 0;
	return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(stepsBy(now()) - made, INT32_MAX)));
}

void StepPace::catchUpAtMost(int32_t steps)
{
	// The origin that leaves exactly that many due now.
	if(due() > steps)
		origin = now() - ((made + steps) * 1000000 + stepsPerSecond - 1) / stepsPerSecond;
}

int64_t StepPace::untilNext() const
{
	if(!begun || pausedAt >= 0)
		return 1000000;
	if(due() > 0)
		return 0;
	// The first microsecond at which made + 1 steps are due.
	const int64_t at = origin + ((made + 1) * 1000000 + stepsPerSecond - 1) / stepsPerSecond;
	return std::max<int64_t>(0, at - now());
}
