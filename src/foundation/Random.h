#pragma once

#include <cstdint>
#include <cstdlib>

// A Random is a match's own generator. It yields exactly the numbers the C
// library's rand() gives after srand(seed), so a seed plays the same match it
// always has, but it keeps its state to itself: no lock on every draw, and
// matches on several threads do not disturb each other.
class Random {
public:
	explicit Random(uint32_t seed);
	Random(const Random &) = delete;
	Random &operator=(const Random &) = delete;

	// The next number, from 0 to RAND_MAX.
	int32_t next();
	// next() % n, the way every draw of the game is taken.
	int32_t below(int32_t n) { return next() % n; }

private:
	// The C library's state of 128 bytes, the size srand() uses; the
	// bookkeeping points into it, so a Random is never copied.
	int32_t state[32];
	random_data data;
};
