/*
 * A handler stores the signal's number and the run polls for it.
 */
#include "foundation/StopSignals.h"

#include <csignal>

namespace {
	// A volatile sig_atomic_t is what a handler may portably write.
	volatile std::sig_atomic_t stopSignal = 0;

	extern "C" void askToStop(int signal)
	{
		stopSignal = signal;
	}
}

void StopSignals::catchThem()
{
	std::signal(SIGINT, askToStop);
	std::signal(SIGTERM, askToStop);
}

int StopSignals::asked()
{
	return stopSignal;
}

const char *StopSignals::name(int signal)
{
	return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}
