#pragma once

#include "TournamentTally.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A TournamentMerge adds up paired tournaments played apart, such as the
// parts of a long one split by seed ranges over several machines, into the
// lines one run over all their pairs would close with. Parts of several
// pairings (a round robin) are added up each apart, and then every player
// gets a rating from all of them.
//
// Each run's pair lines count only with the closing line that follows them,
// and only when it counts as many: a part cut short, or one with a line
// missing, would make a sum that misleads. For the same reason a seed met
// twice in one pairing, or parts of one pairing played with other steps or
// another stopping rule, are refused.
class TournamentMerge {
public:
	// Reads one file's runs. False, with the reason in problem ("FILE:LINE:
	// ..."), at the first thing it cannot take.
	bool add(std::istream &in, const std::string &name);
	// Each pairing's sprt line (when its parts had a stopping rule) and
	// closing line, in the order they were first met, then, with several
	// pairings that join all players, the ratings line:
	//   ratings P=E P=E ...
	// strongest first, the weakest rated 0.
	std::vector<std::string> lines() const;

	const std::string &problem() const { return reason; }

private:
	struct Pairing {
		std::unique_ptr<TournamentTally> tally;
		std::set<uint32_t> seeds;
		bool sprt = false;
		double elo0 = 0.0, elo1 = 0.0, alpha = 0.0, beta = 0.0;
		std::string firstFile;
	};

	bool close(const std::string &where, const std::string &line, const std::string &name);

private:
	std::vector<std::string> order;
	std::map<std::string, Pairing> pairings;
	// The current run's lines, until its closing line.
	std::vector<PairResult> open;
	bool openSprt = false;
	double openElo0 = 0.0, openElo1 = 0.0, openAlpha = 0.0, openBeta = 0.0;
	std::string reason;
};
