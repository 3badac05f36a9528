#pragma once

#include "board/Piece.h"
#include "match/MatchObserver.h"
#include "match/PlayingTime.h"

#include <array>
#include <cstdint>
#include <vector>

class Match;

// What one side had at one moment of a match.
struct SideTally {
	// Live pieces of each type, in the chess set's order.
	std::vector<int32_t> liveByType;
	// Cells its pieces cover and the other side's do not.
	int32_t cells = 0;
	int32_t money = 0;
	// Pieces that left the board so far, captured or sold.
	int32_t lost = 0;
	// Orders given for the side so far.
	int32_t orders = 0;

	int32_t live() const;
};

// Both sides after a step: at the start (step 0), every 60 steps (a second
// of play) and at the step a match ended or a run stopped.
struct StatsSample {
	int32_t step = 0;
	std::array<SideTally, 2> sides;

	const SideTally &of(Side side) const { return sides[static_cast<size_t>(side)]; }
};

// The MatchStats is the record of a match that its graphs and velmor-sim's
// --stats are drawn from. It listens as a recorder does: it counts the
// orders given for each side and, after each step, takes a sample when one
// is due. It only reads the match, so a match plays the same with or without
// it.
class MatchStats : public MatchObserver {
public:
	// A sample every second of playing time.
	static constexpr int32_t sampleInterval = PlayingTime::stepsPerSecond;

	// Takes the first sample of the match as it stands. The match must
	// outlive the record.
	explicit MatchStats(const Match &match);
	// The record of a match played before it (one loaded from a save): its
	// orders counted from those given so far, White's first, and the
	// samples taken before, when the save kept them (those past the match's
	// step left out), the match as it stands sampled after them.
	MatchStats(const Match &match, const std::array<int32_t, 2> &ordersSoFar,
		std::vector<StatsSample> earlier = std::vector<StatsSample>());

	virtual void orderGiven(const Order &order) override;
	virtual void stepMade() override;
	// The samples after the match's step go, and the orders count as given
	// up to there: the record reads as if the match had only got so far.
	virtual void wentBack(const std::array<int32_t, 2> &ordersSoFar) override;
	// A last sample of the match as it stands, unless the last one is of
	// this very step: where a run stopped short of the end.
	void finish();

	const std::vector<StatsSample> &samples() const { return taken; }
	const Match &match() const { return game; }

	// A side's tally of the match as it stands, its orders counted as given.
	static SideTally tally(const Match &match, Side side, int32_t orders);

private:
	void sample();

private:
	const Match &game;
	std::array<int32_t, 2> orders = {0, 0};
	std::vector<StatsSample> taken;
};
