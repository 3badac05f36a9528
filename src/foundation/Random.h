#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

// A Random is a match's own generator. It yields exactly the numbers the C
// library's rand() gives after srand(seed), so a seed plays the same match it
// always has, but it keeps its state to itself: no lock on every draw, and
// matches on several threads do not disturb each other.
class Random {
public:
	// The words of the C library's additive generator that srand() sets up.
	static constexpr int32_t stateWords = 31;

	// Everything that decides the draws to come, as a save holds it: the
	// generator's words and where its rear pointer stands among them (its
	// front pointer always stands three words further on, round the end).
	struct State {
		int32_t rear = 0;
		std::array<int32_t, stateWords> words = {};

		bool operator==(const State &other) const { return rear == other.rear && words == other.words; }
		bool operator!=(const State &other) const { return !(*this == other); }
	};

	explicit Random(uint32_t seed);
	Random(const Random &) = delete;
	Random &operator=(const Random &) = delete;

	// The next number, from 0 to RAND_MAX.
	int32_t next();
	// next() % n, the way every draw of the game is taken.
	int32_t below(int32_t n) { return next() % n; }

	State state() const;
	// Goes on from a state state() gave: the same draws follow. A rear
	// outside 0 to 30 is no state of this generator and leaves it as it is.
	void restore(const State &state);

private:
	// The C library's state of 128 bytes, the size srand() uses; the
	// bookkeeping points into it, so a Random is never copied.
	int32_t buffer[32];
	random_data data;
};
