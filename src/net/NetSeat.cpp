#include "net/NetSeat.h"

#include "commander/Commander.h"
#include "match/Match.h"
#include "net/Lockstep.h"
#include "session/MatchSession.h"
#include "session/ReplayRecorder.h"
#include "session/StepPace.h"

#include <algorithm>

NetSeat::NetSeat(const Settings &settings)
	: settings(settings)
{
}

NetSeat::~NetSeat()
{
	// The network's lockstep is linked to the session: it goes first.
	net.reset();
}

std::unique_ptr<NetSeat> NetSeat::host(const std::string &address, uint16_t port, const NetMatch::Terms &terms,
	const Settings &settings, LoadedSave saved)
{
	std::unique_ptr<NetSeat> seat(new NetSeat(settings));
	NetSeat *self = seat.get();
	seat->hostSave = std::move(saved);
	seat->net = NetMatch::host(address, port, terms, settings.dataDigest,
		[self](uint32_t seed, Side side) { return self->start(seed, side); }, settings.clock);
	return seat;
}

std::unique_ptr<NetSeat> NetSeat::join(const std::string &hostName, uint16_t port, const Settings &settings,
	uint32_t patienceMilliseconds)
{
	std::unique_ptr<NetSeat> seat(new NetSeat(settings));
	NetSeat *self = seat.get();
	seat->net = NetMatch::join(hostName, port, settings.dataDigest,
		[self](uint32_t seed, Side side) { return self->start(seed, side); }, settings.clock, patienceMilliseconds);
	seat->net->startSavedWith([self](LoadedSave save, Side side) { return self->startSaved(std::move(save), side); });
	if(settings.asksSide)
		seat->net->askForSide(settings.side);
	seat->net->keepTokenIn(settings.tokenFolder);
	return seat;
}

MatchSession *NetSeat::start(uint32_t seed, Side side)
{
	if(hostSave.session)
		return startSaved(std::move(hostSave), side);
	std::unique_ptr<Match> match = Match::load(seed, failure);
	if(!match)
		return nullptr;
	seat.reset(new MatchSession(std::move(match)));
	seat->seatCommander(side, settings.strength);
	if(!settings.recordFile.empty())
		seat->record(ReplayRecorder::toFile(seat->match(), settings.recordFile, settings.dataDigest));
	return seat.get();
}

MatchSession *NetSeat::startSaved(LoadedSave save, Side side)
{
	seat = std::move(save.session);
	seat->seatOpponent(Strength::None);
	seat->seatCommander(otherSide(side), Strength::None);
	// A commander of that strength saved on the side goes on as it was.
	const Commander *saved = seat->commander(side);
	if(!saved || saved->strength() != settings.strength || seat->seat(side) != MatchSession::Seat::Commander)
		seat->seatCommander(side, settings.strength);
	if(!settings.recordFile.empty())
		seat->record(ReplayRecorder::toFile(seat->match(), settings.recordFile, settings.dataDigest, &seat->history()));
	return seat.get();
}

bool NetSeat::canStep() const
{
	const Lockstep *lockstep = net->lockstep();
	return net->state() == NetMatch::State::Playing && seat && lockstep && seat->running() && !seat->held()
		&& !lockstep->paused();
}

bool NetSeat::turn(uint32_t longestWait)
{
	// Only a step the other machine lets this one make is worth waking for;
	// otherwise (held for its orders, paused, waiting for a player to join
	// again, over) what comes next comes from the network, which is waited
	// on: a seat that merely looked again would spin a core.
	uint32_t wait = longestWait;
	if(pace && canStep())
		wait = static_cast<uint32_t>(std::clamp<int64_t>((pace->untilNext() + 999) / 1000, 0, longestWait));
	lastWait = wait;
	net->update(wait);
	if(!net->playing())
		return net->state() == NetMatch::State::Waiting || net->state() == NetMatch::State::Connecting
			|| net->awaitingRejoin();
	if(net->state() != NetMatch::State::Playing || !seat)
		return true;
	if(!pace)
	{
		pace.reset(new StepPace(net->terms().rate, settings.clock));
		pace->start();
	}

	Lockstep &lockstep = *net->lockstep();
	// Time stands still at a pause, on both machines.
	if(lockstep.paused())
		pace->pause();
	else
		pace->resume();
	bool made = false;
	while(pace->due() > 0 && seat->running() && !seat->held())
	{
		seat->advance();
		pace->stepMade();
		made = true;
	}
	// Held by the other machine: once it is free again the match catches up
	// a delay's worth, no more.
	if(seat->held())
		pace->catchUpAtMost(lockstep.delay());
	if(made)
		net->sendDue();
	return net->playing();
}
