/*
 * Answers each step with at most one order: the side is read from the screen again before the
 * commander decides, since the player may have switched it.
 */
#include "app/CommanderSeat.h"

#include "match/Match.h"
#include "screen/MatchScreen.h"

CommanderSeat::CommanderSeat(MatchScreen &screen, Strength strength)
	: screen(screen), hand(screen.match(), otherSide(screen.controlledSide()), strength)
{
}

void CommanderSeat::orderGiven(const Order &order)
{
	if(next)
		next->orderGiven(order);
}

void CommanderSeat::stepMade()
{
	// The step is recorded before any order given after it.
	if(next)
		next->stepMade();
	hand.takeSide(otherSide(screen.controlledSide()));
	Order order;
	if(hand.decide(order))
		screen.give(order);
}
