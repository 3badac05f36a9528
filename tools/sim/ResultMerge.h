#pragma once

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>

// A ResultMerge adds up the match lines of several velmor-sim runs, such as
// the parts of a tournament split by seed ranges over several machines, into
// the summary line one run over all of them would print. Only the seed=
// lines count; a seed met twice means two parts overlap, and their sum would
// count a match twice.
class ResultMerge {
public:
	// Reads one run's output. False, with the reason in problem ("FILE:LINE:
	// ..."), at a line it cannot read, a seed it has seen, a file it cannot
	// open or one without a single match line.
	bool add(std::istream &in, const std::string &name);
	// The summary line, without its line break.
	std::string summary() const;

	const std::string &problem() const { return reason; }

private:
	std::set<uint32_t> seeds;
	uint32_t whiteWins = 0, blackWins = 0, draws = 0, unfinished = 0;
	std::string reason;
};
