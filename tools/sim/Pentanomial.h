#pragma once

#include <array>
#include <cstdint>
#include <string>

// A rating difference on the logistic Elo scale with its 95% interval.
struct EloRange {
	double elo = 0.0;
	double low = 0.0;
	double high = 0.0;
};

// The Pentanomial counts a paired tournament's pairs by what player A scored
// in the pair's two matches (one with each colour on the same seed): 0, 1/2,
// 1, 3/2 or 2 points, a win 1, a draw or an unfinished match 1/2. A pair's
// two matches share their seed, and so whatever the seed gives one side; the
// pairs, not the matches, are what vary independently, so the spread of the
// pairs' scores is what the interval and the test are drawn from.
class Pentanomial {
public:
	// A pair scoring halfPoints / 2 points for A (0 to 4).
	void add(int halfPoints) { ++counts[static_cast<size_t>(halfPoints)]; }
	void add(const Pentanomial &other);

	uint64_t pairs() const;
	uint64_t count(int halfPoints) const { return counts[static_cast<size_t>(halfPoints)]; }
	// A's mean score a match, 0 to 1.
	double score() const;
	// The variance of a pair's mean score a match.
	double variance() const;
	// The rating difference of A over B and its 95% interval. While A won
	// (or lost) every pair, the difference has no finite estimate; the
	// interval's finite end is then the exact bound of a share of won
	// (lost) pairs that never failed in that many tries.
	EloRange elo() const;

	// The expected score a match of a side rated elo above the other, and
	// back.
	static double scoreOf(double elo);
	static double eloOf(double score);
	// "+190.8", "-3.0", "+inf".
	static std::string eloText(double elo);

private:
	std::array<uint64_t, 5> counts = {0, 0, 0, 0, 0};
};
