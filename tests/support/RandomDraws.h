#pragma once

#include "foundation/Random.h"

#include <vector>

// Counting the random draws a piece of the game consumes: note the next n
// draws of a seed, hand the code a generator of that seed, and see where in
// the list the generator then stands. A match draws from its own generator,
// never from rand(), so the count reads the generator the code was given.
namespace test {
	inline std::vector<int> drawsFrom(unsigned seed, int n)
	{
		Random expected(seed);
		std::vector<int> draws;
		for(int i = 0; i < n; ++i)
			draws.push_back(expected.next());
		return draws;
	}

	// How many draws the generator gave since it was seeded: the position of
	// its next value in the list, or -1 when it is not there. Takes that
	// value.
	inline int drawsTaken(const std::vector<int> &draws, Random &generator)
	{
		int next = generator.next();
		for(size_t i = 0; i < draws.size(); ++i)
			if(draws[i] == next)
				return static_cast<int>(i);
		return -1;
	}
}
