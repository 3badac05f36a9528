#pragma once

#include <cstdint>

// A steady clock in microseconds, counted from an arbitrary start: what the
// pace of a match and the network's deadlines read. A test hands in a time
// source of its own in its place, so that what depends on time does not
// depend on how fast the machine runs.
namespace SteadyTime {
	using Source = int64_t (*)();

	int64_t now();
	// The source, or the steady clock for none.
	inline Source orSteady(Source source) { return source ? source : &now; }
}
