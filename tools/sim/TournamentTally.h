#pragma once

#include "Pentanomial.h"
#include "Sprt.h"

#include "match/MatchResult.h"

#include <cstdint>
#include <optional>
#include <string>

// How one match of a paired tournament went for player A.
enum class PairOutcome : uint8_t { Win, Loss, Draw, Unfinished };

// One pair: the same seed played with A as White, then with A as Black.
struct PairResult {
	uint32_t seed = 0;
	PairOutcome asWhite = PairOutcome::Unfinished;
	PairOutcome asBlack = PairOutcome::Unfinished;
	int32_t whiteSteps = 0;
	int32_t blackSteps = 0;

	// A's points in the pair, in halves: a win 2, a draw or an unfinished
	// match 1 (neither king fell).
	int halfPoints() const;
};

// The TournamentTally adds up the pairs of A against B and writes the lines
// a paired tournament prints, the same whether the pairs were played in one
// run or read back from parts played apart:
//   pair=S as_white=R as_black=R steps=T,T
//   sprt=V pairs=N llr=L lower=L upper=U elo0=E elo1=E alpha=A beta=B
//   tournament a=A b=B steps=N pairs=N a_wins=W a_losses=L draws=D
//     unfinished=U score=P% elo=E elo_low=E elo_high=E pairs_won=P%
//     pairs_drawn=P% pairs_lost=P% pentanomial=C,C,C,C,C
// R is win, loss, draw or unfinished for A; the last line closes the run.
class TournamentTally {
public:
	TournamentTally(const std::string &a, const std::string &b, int32_t steps);

	// With a stopping rule: the sprt line reports it.
	void useSprt(const Sprt &test) { sprt = test; }
	void add(const PairResult &pair);

	// A's outcome in a match of that result, playing that side.
	static PairOutcome outcomeFor(MatchResult result, bool aIsWhite);
	static std::string pairLine(const PairResult &pair);
	// Reads a pair line; false for anything else.
	static bool readPairLine(const std::string &line, PairResult &pair);
	// The sprt line of the pairs so far; empty without a stopping rule.
	std::string sprtLine() const;
	std::string summaryLine() const;
	// The closing line's player names, steps and pairs; false for any other
	// line.
	static bool readSummaryLine(const std::string &line, std::string &a, std::string &b, int32_t &steps,
		uint64_t &pairs);
	// The stopping rule of an sprt line; false for any other line.
	static bool readSprtLine(const std::string &line, double &elo0, double &elo1, double &alpha, double &beta);

	const std::string &playerA() const { return a; }
	const std::string &playerB() const { return b; }
	int32_t stepLimit() const { return steps; }
	const Pentanomial &pentanomial() const { return pairs; }
	const Sprt *stoppingRule() const { return sprt ? &*sprt : nullptr; }
	uint64_t wins() const { return won; }
	uint64_t losses() const { return lost; }
	// Drawn matches, unfinished ones left out.
	uint64_t draws() const { return drawn; }
	uint64_t unfinished() const { return open; }

private:
	void count(PairOutcome outcome);

private:
	std::string a, b;
	int32_t steps;
	std::optional<Sprt> sprt;
	Pentanomial pairs;
	uint64_t won = 0, lost = 0, drawn = 0, open = 0;
};
