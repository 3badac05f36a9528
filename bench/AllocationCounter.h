#pragma once

#include <atomic>

// The benchmark program counts every allocation made through operator new,
// so that a benchmark can show its loop makes none. The counting operator
// new lives in AllocationCounter.cpp: the program may replace it only once,
// and all the benchmark files share it.
extern std::atomic<long> allocationCount;
