#include "session/MatchSession.h"

#include "commander/Commander.h"
#include "match/Match.h"
#include "match/MatchObserver.h"
#include "match/StateHash.h"
#include "session/ReplayFormat.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayReader.h"
#include "session/ReplayRecorder.h"
#include "session/ReplaySnapshots.h"
#include "session/SessionLink.h"

#include <iterator>

namespace {
	ReplayRecord hashRecord(const Match &match)
	{
		ReplayRecord record;
		record.kind = ReplayRecord::Kind::Hash;
		record.step = match.steps();
		record.hash = stateHash(match);
		return record;
	}
}

MatchSession::MatchSession(std::unique_ptr<Match> match)
	: ownMatch(std::move(match)), game(ownMatch.get())
{
	past.push_back(hashRecord(*game));
}

MatchSession::MatchSession(Match &match)
	: game(&match)
{
	past.push_back(hashRecord(*game));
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

bool MatchSession::keepSnapshots(size_t most)
{
	if(!replayPlayer || replayPlayer->position().reading.offset < 0)
		return false;
	kept.reset(new ReplaySnapshots(most));
	// Where watching starts: step 0 before its orders, or wherever the
	// replay stands now.
	if(replayPlayer->playing())
		kept->keep(ReplaySnapshots::Snapshot{game->state(), replayPlayer->position()});
	return true;
}

void MatchSession::takeSnapshotIfDue()
{
	if(kept && replayPlayer->playing() && kept->due(game->steps()))
		kept->keep(ReplaySnapshots::Snapshot{game->state(), replayPlayer->position()});
}

bool MatchSession::goBack(int32_t step)
{
	if(!kept || step >= game->steps())
		return false;
	const ReplaySnapshots::Snapshot *from = kept->atOrBefore(step);
	// The reading first: it alone may fail, and then nothing has changed.
	// The state is one this very match had, which it takes back whole.
	if(!from || !replayPlayer->seek(from->replay))
		return false;
	game->restore(from->match);
	if(listener)
		listener->wentBack(from->replay.progress.orders);
	while(game->steps() < step && replayPlayer->playing())
		advance();
	return true;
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
	waiting.add(order, step);
}

int32_t MatchSession::apply(const Order &order)
{
	if(recording)
		recording->orderGiven(order);
	if(listener)
		listener->orderGiven(order);
	// Kept as a recording keeps it: an order that names no type of the data
	// set changes nothing and is left out.
	if(!game->ignores(order))
	{
		ReplayRecord record;
		record.step = game->steps();
		record.order = order;
		past.push_back(record);
	}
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
		takeSnapshotIfDue();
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
	if(game->steps() % ReplayFormat::hashInterval == 0)
		past.push_back(hashRecord(*game));

	for(const Order &order : waiting.takeDueBy(game->steps()))
		apply(order);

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

MatchSession::State MatchSession::state() const
{
	State saved = stateBesidesHistory();
	saved.history = past;
	return saved;
}

MatchSession::State MatchSession::stateBesidesHistory() const
{
	State saved;
	saved.player = player;
	saved.seats = seats;
	for(size_t k = 0; k < hands.size(); ++k)
		if(hands[k])
			saved.hands[k] = hands[k]->state();
	if(opponent)
		saved.opponent = opponent->state();
	saved.waiting = waiting.list();
	return saved;
}

std::string MatchSession::restore(State saved)
{
	if(replayPlayer)
		return "the session watches a replay";
	if(lockstep)
		return "the session plays linked to another machine";
	// Each commander is made anew on this match and takes its state over;
	// nothing is kept until all of them did.
	std::array<std::unique_ptr<Commander>, 2> newHands;
	std::unique_ptr<Commander> newOpponent;
	for(Side side : {Side::White, Side::Black})
	{
		const std::optional<Commander::State> &hand = saved.hands[static_cast<size_t>(side)];
		if(!hand)
			continue;
		// A hand seated for good plays the side it was seated on.
		if(hand->side != side)
			return std::string("the commander of ") + ReplayFormat::sideWord(side) + " plays "
				+ ReplayFormat::sideWord(hand->side);
		std::unique_ptr<Commander> made(new Commander(*game, side, hand->strength));
		const std::string problem = made->restore(*hand);
		if(!problem.empty())
			return problem;
		newHands[static_cast<size_t>(side)] = std::move(made);
	}
	if(saved.opponent)
	{
		newOpponent.reset(new Commander(*game, saved.opponent->side, saved.opponent->strength));
		const std::string problem = newOpponent->restore(*saved.opponent);
		if(!problem.empty())
			return problem;
	}
	for(size_t k = 1; k < saved.waiting.size(); ++k)
		if(saved.waiting[k].step < saved.waiting[k - 1].step)
			return "the orders given for later steps are not in step order";
	if(!saved.history.empty() && saved.history.back().step > game->steps())
		return "the history goes on to step " + std::to_string(saved.history.back().step) + ", past the match's "
			+ std::to_string(game->steps());

	player = saved.player;
	seats = saved.seats;
	// Nobody answers for the other machine any more.
	for(Seat &seat : seats)
		if(seat == Seat::Remote)
			seat = Seat::Nobody;
	hands = std::move(newHands);
	opponent = std::move(newOpponent);
	waiting.clear();
	for(const Scheduled &due : saved.waiting)
		waiting.append(due);
	past = std::move(saved.history);
	for(const Order &order : waiting.takeDueBy(game->steps()))
		apply(order);
	return "";
}
