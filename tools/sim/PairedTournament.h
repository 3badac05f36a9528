#pragma once

#include "Sprt.h"
#include "TournamentTally.h"

#include "commander/Strength.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

class ProgressLine;

// A PairedTournament plays A against B the way engine testing compares two
// players: every seed twice, A as White and then A as Black, so that what the
// seed and the colour give one side cancels out in the pair. Several threads
// play matches side by side, each with a match and generator of its own; the
// pairs are reported in seed order as soon as each is due, so the lines are
// the same whatever the number of threads. With a stopping rule it stops
// after the first pair (in seed order) at which the test accepts a
// hypothesis; matches already under way past it are left out.
class PairedTournament {
public:
	struct Settings {
		Strength a = Strength::None;
		Strength b = Strength::None;
		uint32_t firstSeed = 1;
		uint32_t pairs = 1;
		int32_t steps = 10000;
		uint32_t threads = 1;
		std::optional<Sprt> sprt;
	};
	// Takes each line to print, without its line break; false when it could
	// not be written, which stops the tournament.
	using LineOut = std::function<bool(const std::string &)>;

	PairedTournament(const Settings &settings, ProgressLine &progress);

	// Plays and prints the pair lines, the sprt line (with a stopping rule)
	// and the closing line. False when a line could not be written.
	bool run(const LineOut &out);

	const TournamentTally &tally() const { return sum; }

private:
	struct Played {
		MatchResult result = MatchResult::Running;
		int32_t steps = 0;
	};

	void work();
	// Waits for the match of that number and takes it out of the list.
	Played take(uint64_t match);
	void showProgress(uint64_t reported);

private:
	Settings settings;
	ProgressLine &progress;
	TournamentTally sum;
	std::mutex mutex;
	std::condition_variable ready;
	// Matches played and not reported yet: only those finished ahead of
	// their turn wait here.
	std::map<uint64_t, Played> finished;
	uint64_t next = 0;
	bool stopping = false;
	double startSeconds = 0.0;
};
