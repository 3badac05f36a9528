#pragma once

struct Order;

// A MatchObserver hears what a commander does to a match: each order just
// before it is applied, and each step just after it is made. A replay
// recorder is one; a screen with none attached behaves the same.
class MatchObserver {
public:
	virtual ~MatchObserver() = default;

	virtual void orderGiven(const Order &order) = 0;
	virtual void stepMade() = 0;
};
