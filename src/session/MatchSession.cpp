#include "session/MatchSession.h"

#include "commander/Commander.h"
#include "match/Match.h"
#include "match/MatchObserver.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayReader.h"
#include "session/ReplayRecorder.h"
#include "session/SessionLink.h"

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

void MatchSession::seatRemote(Side side)
{
	const size_t k = static_cast<size_t>(side);
	hands[k].reset();
	seats[k] = Seat::Remote;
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
	if(!lockstep)
		return apply(order);
	const int32_t step = lockstep->scheduleOrder(order);
	if(step <= game->steps())
		return -1;
	schedule(order, step);
	return 0;
}

bool MatchSession::giveAt(const Order &order, int32_t step)
{
	if(!accepts(order) || lockstep || step < game->steps())
		return false;
	if(step == game->steps())
	{
		apply(order);
		return true;
	}
	schedule(order, step);
	return true;
}

bool MatchSession::receive(const Order &order, int32_t step)
{
	if(seats[static_cast<size_t>(order.side)] != Seat::Remote || step <= game->steps())
		return false;
	schedule(order, step);
	return true;
}

// Kept in step order. Two machines in lockstep hear each other's orders at
// different moments, so within a step the side decides the order, never the
// moment of arrival: White's first, then Black's, each in the order given.
void MatchSession::schedule(const Order &order, int32_t step)
{
	auto at = waiting.end();
	while(at != waiting.begin() && (std::prev(at)->step > step
		|| (std::prev(at)->step == step && std::prev(at)->order.side > order.side)))
		--at;
	waiting.insert(at, Scheduled{step, order});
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

bool MatchSession::held() const
{
	return lockstep && !replayPlayer && !game->over() && !lockstep->mayMake(game->steps() + 1);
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
	if(game->over() || held())
		return;

	game->step();
	// The step is recorded before any order given after it.
	if(recording)
		recording->stepMade();
	if(listener)
		listener->stepMade();
	if(lockstep)
		lockstep->stepMade(*game);

	while(!waiting.empty() && waiting.front().step <= game->steps())
	{
		const Order order = waiting.front().order;
		waiting.pop_front();
		apply(order);
	}

	// The commanders look right after the step, White's first, as the game
	// has always asked them.
	for(Side side : {Side::White, Side::Black})
	{
		const size_t k = static_cast<size_t>(side);
		if(hands[k] && seats[k] == Seat::Commander)
			askCommander(*hands[k], commanderPending[k]);
	}
	if(opponent)
	{
		opponent->takeSide(otherSide(player));
		askCommander(*opponent, opponentPending);
	}
}

// Linked, a commander's order waits for the step the link picks. Until that
// step the commander is not asked: it would find the selection it ordered not
// made yet, and take it for gone.
void MatchSession::askCommander(Commander &hand, int32_t &pendingStep)
{
	if(lockstep && game->steps() < pendingStep)
		return;
	Order order;
	if(!hand.decide(order))
		return;
	if(!lockstep)
	{
		apply(order);
		return;
	}
	const int32_t step = lockstep->scheduleOrder(order);
	if(step <= game->steps())
		return;
	schedule(order, step);
	pendingStep = step;
}
