/*
 * Reads the steady clock, cutting finer ticks down to whole microseconds.
 */
#include "foundation/SteadyTime.h"

#include <chrono>

int64_t SteadyTime::now()
{
	return std::chrono::duration_cast<std::chrono::microseconds>(
		std::chrono::steady_clock::now().time_since_epoch()).count();
}
