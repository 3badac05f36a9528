#pragma once

#include <array>
#include <cstdint>

struct Order;

// A MatchObserver hears what a commander does to a match: each order just
// before it is applied, and each step just after it is made. A replay
// recorder is one; a screen with none attached behaves the same.
class MatchObserver {
public:
	virtual ~MatchObserver() = default;

	virtual void orderGiven(const Order &order) = 0;
	virtual void stepMade() = 0;
	// The match was put back to an earlier step (a replay's viewer going
	// back), with so many orders given for each side up to there, White's
	// first: what was heard after that step is no longer the match's.
	virtual void wentBack(const std::array<int32_t, 2> &ordersSoFar) { (void)ordersSoFar; }
};
