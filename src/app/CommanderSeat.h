#pragma once

#include "commander/Commander.h"
#include "match/MatchObserver.h"

class MatchScreen;

// The CommanderSeat puts a commander at the side of the match the player
// does not command. It listens to the screen: right after each step the
// screen makes, the commander takes the side the player left (Tab hands it
// the other one) and may give an order, which goes to the match through the
// screen like the player's own, so a recording holds it. Everything it hears
// it passes on to the next observer, the recorder, in the same order.
class CommanderSeat : public MatchObserver {
public:
	// The screen must outlive the seat.
	CommanderSeat(MatchScreen &screen, Strength strength);

	// The observer that hears everything after the seat; null for none.
	void passOn(MatchObserver *observer) { next = observer; }

	virtual void orderGiven(const Order &order) override;
	virtual void stepMade() override;

	const Commander &commander() const { return hand; }

private:
	MatchScreen &screen;
	Commander hand;
	MatchObserver *next = nullptr;
};
