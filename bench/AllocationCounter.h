#pragma once

#include <atomic>

// The benchmark program counts every allocation made through operator new,
// so that a benchmark can show its loop makes none, and the bytes they hold,
// now and at most since the peak was last set back, so that a benchmark can
// show how much memory a piece of work takes at its height. The counting
// operator new lives in AllocationCounter.cpp: the program may replace it
// only once, and all the benchmark files share it.
extern std::atomic<long> allocationCount;
extern std::atomic<long> allocatedBytes;
extern std::atomic<long> peakAllocatedBytes;

// Sets the peak back to the bytes held now, and gives them.
long resetAllocationPeak();
