#pragma once

#include <cstdlib>
#include <vector>

// Counting the random draws a piece of the game consumes: note the next n
// draws of a seed, seed the generator again, run the code, and see where in
// the list the generator now stands.
namespace test {
	inline std::vector<int> drawsFrom(unsigned seed, int n)
	{
		std::srand(seed);
		std::vector<int> draws;
		for(int i = 0; i < n; ++i)
			draws.push_back(std::rand());
		std::srand(seed);
		return draws;
	}

	// How many draws were taken since drawsFrom: the position of the next
	// value in the list, or -1 when it is not there.
	inline int drawsTaken(const std::vector<int> &draws)
	{
		int next = std::rand();
		for(size_t i = 0; i < draws.size(); ++i)
			if(draws[i] == next)
				return static_cast<int>(i);
		return -1;
	}
}
