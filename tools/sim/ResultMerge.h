#pragma once

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>

// A ResultMerge adds up the match lines of several velmor-sim runs, such as
// the parts of a tournament split by seed ranges over several machines, into
// the summary line one run over all of them would print. Only the seed=
// lines count; a seed met twice means two parts overlap, and their sum would
// count a match twice. Each run's seed= lines must be closed by the matches=
// line that sums them up, as a whole run prints it: a part cut short between
// two lines is told by the missing closing line.
class ResultMerge {
public:
	// Reads one run's output. False, with the reason in problem ("FILE:LINE:
	// ..."), at a line it cannot read, a seed it has seen, a file it cannot
	// open, one without a single match line, a matches= line that does not
	// sum up the seed= lines before it, or seed= lines left without one.
	bool add(std::istream &in, const std::string &name);
	// The summary line, without its line break.
	std::string summary() const;

	const std::string &problem() const { return reason; }

private:
	// The results of some match lines.
	struct Tally {
		uint64_t matches = 0, whiteWins = 0, blackWins = 0, draws = 0, unfinished = 0;

		// False for a result no match line gives.
		bool count(const std::string &result);
	};

	static std::string summaryOf(const Tally &tally, uint64_t matches);

private:
	std::set<uint32_t> seeds;
	Tally total;
	std::string reason;
};
