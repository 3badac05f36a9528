#include "session/MatchSession.h"

#include "commander/Commander.h"
#include "match/Match.h"
#include "match/MatchObserver.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayReader.h"
#include "session/ReplayRecorder.h"

#include <iterator>

MatchSession::MatchSession(std::unique_ptr<Match> match)
	: ownMatch(std::move(match)), game(ownMatch.get())
{
}

MatchSession::MatchSession(Match &match)
	: game(&match)
{
}

// The recorder goes before the match: its last lines read the match.
MatchSession::~MatchSession()
{
	recording.reset();
}

void MatchSession::seatPlayer(Side side)
{
	const size_t left = static_cast<size_t>(player);
	if(seats[left] == Seat::Player)
		seats[left] = hands[left] ? Seat::Commander : Seat::Nobody;
	player = side;
	seats[static_cast<size_t>(side)] = Seat::Player;
	if(opponent)
		seats[static_cast<size_t>(otherSide(side))] = Seat::Commander;
}

void MatchSession::seatCommander(Side side, Strength strength)
{
	const size_t k = static_cast<size_t>(side);
	if(strength == Strength::None)
	{
		hands[k].reset();
		if(seats[k] == Seat::Commander)
			seats[k] = Seat::Nobody;
		return;
	}
	hands[k].reset(new Commander(*game, side, strength));
	seats[k] = Seat::Commander;
}

void MatchSession::seatOpponent(Strength strength)
{
	if(strength == Strength::None)
	{
		opponent.reset();
		return;
	}
	opponent.reset(new Commander(*game, otherSide(player), strength));
	seats[static_cast<size_t>(otherSide(player))] = Seat::Commander;
}

const Commander *MatchSession::commander(Side side) const
{
	if(opponent && opponent->side() == side)
		return opponent.get();
	return hands[static_cast<size_t>(side)].get();
}

void MatchSession::record(std::unique_ptr<ReplayRecorder> recorder)
{
	recording = std::move(recorder);
}

void MatchSession::watch(std::unique_ptr<ReplayReader> reader)
{
	replayReader = std::move(reader);
	replayPlayer.reset(new ReplayPlayer(*game, *replayReader));
	replayPlayer->setObserver(listener);
}

void MatchSession::listen(MatchObserver *observer)
{
	listener = observer;
	// The replay's own orders come between its steps: it tells them itself.
	if(replayPlayer)
		replayPlayer->setObserver(observer);
}

bool MatchSession::accepts(const Order &order) const
{
	return !replayPlayer && seats[static_cast<size_t>(order.side)] == Seat::Player;
}

int32_t MatchSession::give(const Order &order)
{
	if(!accepts(order))
		return -1;
	return apply(order);
}

bool MatchSession::giveAt(const Order &order, int32_t step)
{
	if(!accepts(order) || step < game->steps())
		return false;
	if(step == game->steps())
	{
		apply(order);
		return true;
	}
	// Kept in step order; orders of one step stay in the order given.
	auto at = waiting.end();
	while(at != waiting.begin() && std::prev(at)->step > step)
		--at;
	waiting.insert(at, Scheduled{step, order});
	return true;
}

int32_t MatchSession::apply(const Order &order)
{
	if(recording)
		recording->orderGiven(order);
	if(listener)
		listener->orderGiven(order);
	return game->apply(order);
}

bool MatchSession::running() const
{
	if(replayPlayer)
		return replayPlayer->playing();
	return !game->over();
}

void MatchSession::advance()
{
	if(replayPlayer)
	{
		// The replay applies its own orders at their steps and checks its
		// hashes; nobody else commands a match being watched.
		if(!replayPlayer->playing())
			return;
		replayPlayer->advance();
		return;
	}
	if(game->over())
		return;

	game->step();
	// The step is recorded before any order given after it.
	if(recording)
		recording->stepMade();
	if(listener)
		listener->stepMade();

	while(!waiting.empty() && waiting.front().step <= game->steps())
	{
		const Order order = waiting.front().order;
		waiting.pop_front();
		apply(order);
	}

	// The commanders look right after the step, White's first, as the game
	// has always asked them.
	for(Side side : {Side::White, Side::Black})
		if(hands[static_cast<size_t>(side)] && seats[static_cast<size_t>(side)] == Seat::Commander)
			askCommander(*hands[static_cast<size_t>(side)]);
	if(opponent)
	{
		opponent->takeSide(otherSide(player));
		askCommander(*opponent);
	}
}

void MatchSession::askCommander(Commander &hand)
{
	Order order;
	if(hand.decide(order))
		apply(order);
}
