/*
 * Joins a host as a watcher, builds a session from the save the host sends, and feeds that session
 * the host's orders while checking hashes against it. update() drains the connection into
 * handle(), which routes a message by phase: to handleAnswer() and begin() while connecting, to
 * receive() while watching. The session calls back through the link, asking mayMake() before a
 * step and reporting it to stepMade(). The two directions meet in completeStep, which the host's
 * messages raise and mayMake() reads, and in the hash check, which takes hashes from both. Nearly
 * everything is gated on phase, so leaving Watching stops the match where it stands.
 */
#include "net/NetWatch.h"

#include "foundation/Fnv1a.h"
#include "foundation/Log.h"
#include "foundation/ResourcePaths.h"
#include "match/Match.h"
#include "net/Lockstep.h"
#include "net/NetMatch.h"
#include "net/NetMessage.h"
#include "net/NetProtocol.h"
#include "session/MatchSession.h"

#include <algorithm>

NetWatch::NetWatch(SteadyTime::Source clock, uint64_t dataDigest, Starter starter)
	: now(SteadyTime::orSteady(clock)), digest(dataDigest), starter(std::move(starter))
{
	// Passes the digest on at once, so that a save of a step out of sync has it even when
	// keepStateIn() is not called.
	check.save().writeInto("", digest);
}

NetWatch::~NetWatch()
{
	// The session holds a pointer to this object and outlives it, so the link must be cut here.
	if(session)
		session->link(nullptr);
}

std::unique_ptr<NetWatch> NetWatch::watch(const std::string &hostName, uint16_t port, uint64_t dataDigest,
	Starter starter, SteadyTime::Source clock, uint32_t patienceMilliseconds)
{
	std::unique_ptr<NetWatch> watch(new NetWatch(clock, dataDigest, std::move(starter)));
	watch->where = hostName + ":" + std::to_string(port);
	std::string problem;
	watch->net = NetConnection::connect(hostName, port, patienceMilliseconds, problem);
	// The caller gets an object even now, in state Failed and with a null net, which is why
	// update(), breakOff() and leave() test net first.
	if(!watch->net)
	{
		watch->fail(State::Failed, problem);
		return watch;
	}
	watch->line = "Connecting to " + watch->where + " to watch";
	Log::info(watch->line);
	return watch;
}

void NetWatch::fail(State state, const std::string &reason)
{
	phase = state;
	line = reason;
	Log::warning(reason);
}

void NetWatch::breakOff(const std::string &reason)
{
	if(!net)
		return;
	net->drop();
	fail(State::Broken, "Disconnected the host: " + reason);
}

void NetWatch::update(uint32_t waitMilliseconds)
{
	NetConnection::Event event;
	while(net && net->poll(waitMilliseconds, event))
	{
		// Only the first poll waits: with a wait of 10 and three packets queued, the poll after
		// the third returns at once.
		waitMilliseconds = 0;
		handle(event);
	}
	// The deadline is 0 until the greeting is sent, so without greeted this would fail a
	// connection still being made. It comes after the polling, so that an answer already here is
	// handled first.
	if(phase == State::Connecting && greeted && now() >= deadline)
	{
		net->drop();
		fail(State::Failed, "The host at " + where + " did not answer");
	}
	// A host gone has sent everything before it went: the watcher follows
	// the match as far as that, and no further.
	if(phase == State::Watching && hostGone && session && (!session->running() || session->held()))
	{
		phase = State::Left;
		line = "The host left";
		Log::info(line + " at step " + std::to_string(steps()));
	}
	if(net)
		net->flush();
}

void NetWatch::handle(const NetConnection::Event &event)
{
	switch(event.kind)
	{
		case NetConnection::Event::Kind::Connected:
			net->send(NetProtocol::reliableChannel, NetMessage::watch(digest).encode(), true);
			greeted = true;
			deadline = now() + NetProtocol::handshakeMicroseconds;
			line = "Connected to " + where + ": waiting for the host's answer";
			break;
		case NetConnection::Event::Kind::Disconnected:
			// Once watching, a lost connection is only noted: orders already in hand still have
			// steps to be made, and update() ends the watching when they run out.
			if(phase == State::Connecting)
				fail(State::Failed, greeted ? "The host at " + where + " closed the connection"
					: "Nobody answered at " + where);
			else
				hostGone = true;
			break;
		case NetConnection::Event::Kind::Received:
		{
			if(phase != State::Connecting && phase != State::Watching)
				break;
			NetMessage message;
			std::string problem;
			// The first answer may carry a whole saved match; from begin() on, the much smaller
			// limit of the data set holds. Completions too must use the reliable channel, where
			// they stay in order with the orders they cover.
			if(!NetMessage::decode(event.data.data(), event.data.size(),
				phase == State::Connecting ? NetProtocol::savedMatchLimit : limit, message, problem))
				breakOff(problem);
			else if(event.channel != NetProtocol::reliableChannel)
				breakOff(NetMessage::described(message.kind) + " on channel " + std::to_string(event.channel));
			else if(phase == State::Connecting)
				handleAnswer(message);
			else if(!(problem = receive(message)).empty())
				breakOff(problem);
			break;
		}
	}
}

void NetWatch::handleAnswer(const NetMessage &message)
{
	if(message.kind != NetMessage::Kind::Refuse && message.kind != NetMessage::Kind::Saved)
	{
		breakOff(NetMessage::described(message.kind) + " before the host's answer");
		return;
	}
	// A difference found here is named before the host's own reason, which is shown when version
	// and data agree, as when the host has its fill of watchers.
	const uint8_t differs = NetMatch::differencesOf(message, digest);
	if(message.kind == NetMessage::Kind::Refuse)
	{
		net->drop();
		fail(State::Refused, "The host refused this watcher: "
			+ NetMatch::differenceText(differs ? differs : message.refusal, message.version, message.digest, digest));
		return;
	}
	if(differs)
	{
		net->close();
		fail(State::Refused, "Refused the host: " + NetMatch::differenceText(differs, message.version, message.digest,
			digest));
		return;
	}
	begin(message);
}

void NetWatch::begin(const NetMessage &message)
{
	auto refuse = [this](const std::string &reason) {
		net->close();
		fail(State::Refused, "Refused the host's match: " + reason);
	};
	// The save is outside input as any file is: the same loader checks it
	// whole, and nothing of it is used unless all of it holds.
	LoadedSave loaded = loadSaveText(message.save, "the host's save", ResourcePaths::resourcesDir);
	if(!loaded.session)
	{
		refuse(loaded.problem);
		return;
	}
	// Must be read before the save is moved into the starter.
	if(loaded.match->seed() != message.seed)
	{
		refuse("the save is of seed " + std::to_string(loaded.match->seed()) + ", the host's of seed "
			+ std::to_string(message.seed));
		return;
	}
	session = starter ? starter(std::move(loaded)) : nullptr;
	if(!session)
	{
		net->close();
		fail(State::Failed, "No match can be made from the data set");
		return;
	}
	// Both sides' orders come from the host.
	session->seatRemote(Side::White);
	session->seatRemote(Side::Black);
	session->link(this);
	hostSide = message.side;
	lastStep = message.lastStep;
	limit = NetMessage::limitFor(session->match().chessSet());
	// Twice the players' lockstep window: the host may send the orders of
	// a step a window past its own, and its own a little past the step
	// it last said was complete.
	windowSteps = 2 * Lockstep::windowAt(message.rate);
	// Everything up to the save's step counts as complete: from a save at step 300, an order for
	// step 300 is refused, and mayMake(301) stays false until the host completes it.
	completeStep = steps();
	startStep = steps();
	phase = State::Watching;
	line = "Watching " + where;
	Log::info(line + ": the match of seed " + std::to_string(message.seed) + " from step "
		+ std::to_string(steps()));
}

int32_t NetWatch::steps() const
{
	return session ? session->match().steps() : 0;
}

int32_t NetWatch::scheduleOrder(const Order &)
{
	return -1;
}

bool NetWatch::mayMake(int32_t step) const
{
	return phase == State::Watching && step <= completeStep && step <= lastStep;
}

std::string NetWatch::beyondWindow(const char *what, int32_t step) const
{
	const int32_t from = std::max(completeStep, steps());
	return std::string(what) + " for step " + std::to_string(step) + ", beyond the watcher's window (step "
		+ std::to_string(from) + " + " + std::to_string(windowSteps) + ")";
}

std::string NetWatch::receive(const NetMessage &message)
{
	// With a window of 60 and the larger of the two steps at 100, step 160 is still taken and 161
	// disconnects the host.
	const int32_t reach = std::max(completeStep, steps()) + windowSteps;
	switch(message.kind)
	{
		case NetMessage::Kind::Order:
			return receiveOrder(message);
		case NetMessage::Kind::Complete:
			if(message.step < newestComplete)
				return "complete steps up to " + std::to_string(message.step) + " after " + std::to_string(newestComplete)
					+ ": they never go back";
			if(message.step > reach)
				return beyondWindow("complete steps", message.step);
			// newestComplete is the host's word, completeStep what the match may use: after a save
			// at step 300, a first completion of 298 sets the one to 298 and leaves the other at
			// 300. Repeating the same step is allowed.
			newestComplete = message.step;
			completeStep = std::max(completeStep, message.step);
			return "";
		case NetMessage::Kind::Hash:
		{
			const std::string problem = check.hashOutOfTurn(message.step);
			if(!problem.empty())
				return problem;
			if(message.step > reach)
				return beyondWindow("a hash", message.step);
			// The host's hash may come before or after this machine makes the step, so both this
			// and stepMade() compare, and whichever is later finds the pair.
			check.takeHash(message.step, message.hash);
			compare(message.step);
			return "";
		}
		case NetMessage::Kind::End:
		{
			const std::string problem = check.endOutOfTurn(message.step, lastStep);
			if(!problem.empty())
				return problem;
			if(message.step > reach)
				return beyondWindow("an end", message.step);
			check.takeEnd(HashCheck::Ending{message.step, message.hash, message.result});
			compareEnds();
			return "";
		}
		default:
			return message.isHandshake() ? NetMessage::described(message.kind) + " in the middle of a match"
				: NetMessage::described(message.kind) + ", which no watcher is sent";
	}
}

std::string NetWatch::receiveOrder(const NetMessage &message)
{
	const Order &order = message.order;
	const int32_t step = message.step;
	if(step <= completeStep)
		return "an order for step " + std::to_string(step) + ", which the host had said was complete";
	if(step > std::max(completeStep, steps()) + windowSteps)
		return beyondWindow("an order", step);
	if(order.hasType() && !session->match().typeNamed(order.typeName))
		return "an order naming a type the data set does not have";
	// The lookup starts a missing count at 0, and the count rises only once the session has taken
	// the order. The 33rd order of one side for a step is refused.
	int32_t &count = orderCounts[static_cast<size_t>(order.side)][step];
	if(count >= NetProtocol::ordersPerStep)
		return "more than " + std::to_string(NetProtocol::ordersPerStep) + " orders of " + sideName(order.side)
			+ " for step " + std::to_string(step);
	if(!session->receive(order, step))
		return "an order for step " + std::to_string(step) + ", which this watcher cannot take";
	++count;
	return "";
}

void NetWatch::stepMade(const Match &match)
{
	const int32_t step = match.steps();
	// Counts of steps before this one go, which keeps the maps no longer than the window.
	for(std::map<int32_t, int32_t> &counts : orderCounts)
		counts.erase(counts.begin(), counts.lower_bound(step));
	// Records this machine's own hash and ending, so it must come before the comparisons below.
	check.stepMade(*session, match.over() || step >= lastStep);
	if(HashCheck::hashed(step))
		compare(step);
	compareEnds();
	// The host sends a step's hash before it says anything past that step
	// is complete, so one missing a window behind will not come: the
	// watcher would keep a state every hashed step meanwhile, without end.
	const int32_t unanswered = check.oldestUnanswered();
	// A negative step means no hash is owed. With a window of 60 and the hash of step 120 missing,
	// step 180 passes and 181 disconnects the host.
	if(phase == State::Watching && unanswered >= 0 && step > unanswered + windowSteps)
		breakOff("no hash for step " + std::to_string(unanswered) + " by step " + std::to_string(step));
}

void NetWatch::compare(int32_t step)
{
	if(phase == State::Watching && check.compare(step) == HashCheck::Verdict::Differs)
		fallOutOfSync();
}

void NetWatch::compareEnds()
{
	// A hash that differed just before has already changed the phase, and must not be followed by
	// Finished.
	if(phase != State::Watching)
		return;
	const HashCheck::Verdict verdict = check.compareEnds(*session);
	if(verdict == HashCheck::Verdict::Differs)
	{
		fallOutOfSync();
		return;
	}
	// One of the endings is still to come; the call made when it does settles it.
	if(verdict == HashCheck::Verdict::Open)
		return;
	phase = State::Finished;
	line.clear();
	Log::info("Watched " + where + " to the end at step " + std::to_string(check.ownEnding().step));
}

void NetWatch::fallOutOfSync()
{
	const HashCheck::Fault &fault = check.fault();
	// The connection stays open, but handle() ignores messages from now on. The state holds even
	// when the save cannot be written, which leaves savedFile empty.
	phase = State::OutOfSync;
	// Named as a watcher's, beside the players' own saves of the step.
	savedFile = check.save().writeForWatcher(fault.step, *session);
	line = "Out of sync at step " + std::to_string(fault.step);
	Log::error(line + ": hash " + Fnv1a::hex(fault.own) + " here, " + Fnv1a::hex(fault.other) + " on the host; "
		+ (savedFile.empty() ? std::string("the save of that step could not be written")
			: "the save of that step is " + savedFile));
}

void NetWatch::leave()
{
	if(!net || !net->connected())
		return;
	net->close();
	// Real time, not the injected clock: one that stands still would keep this loop waiting for as
	// long as the host is silent.
	const int64_t until = SteadyTime::now() + 1000000;
	NetConnection::Event event;
	while(net->connected() && SteadyTime::now() < until)
		net->poll(10, event);
	if(net->connected())
		net->drop();
	// An outcome already reached, such as Finished or OutOfSync, is kept.
	if(phase == State::Watching)
	{
		phase = State::Left;
		line = "Left the match";
	}
}
