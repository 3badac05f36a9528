/*
 * Schedules this machine's orders and pauses for coming steps, checks what the other machine
 * sends, and holds the match back until a step is settled on both sides. Outgoing messages gather
 * in outbox until collect() takes them and, when one is due, adds a declaration that counts them.
 * Incoming ones pass through receive(), where the number of accepted reliable messages decides
 * which declarations may raise peerDone, the limit mayMake() goes by. After a step, stepMade()
 * feeds the hash checks; a difference or an agreed end moves phase out of Playing for good.
 */
#include "net/Lockstep.h"

#include "match/Match.h"
#include "net/NetProtocol.h"
#include "session/MatchSession.h"

#include <algorithm>

namespace {
	// Declarations that wait for their messages; a peer that piles up more
	// is not playing.
	const size_t pendingLimit = 4096;

	// A word from the wire, quoted for a message and cut short, anything
	// unprintable shown as a question mark.
	std::string quoted(const std::string &word)
	{
		const size_t shown = 40;
		std::string text = "\"";
		for(size_t i = 0; i < word.size() && i < shown; ++i)
			text += word[i] >= ' ' && word[i] < 127 ? word[i] : '?';
		return text + (word.size() > shown ? "...\"" : "\"");
	}
}

int32_t Lockstep::longestDelayAt(int32_t rate)
{
	// A second of playing time, at least the shortest delay.
	const int64_t stepsASecond = std::clamp(rate, 1, NetProtocol::fastestRate);
	// The floor of 2 also keeps the range in measuredRoundTrip() valid: std::clamp is undefined
	// when its upper bound is below its lower one.
	return std::max<int32_t>(2, static_cast<int32_t>(stepsASecond * NetProtocol::longestDelayMicroseconds / 1000000));
}

int32_t Lockstep::windowAt(int32_t rate)
{
	// The other machine may stand a delay ahead and give its orders a delay
	// further; a player's orders beyond 32 a step go to the steps after.
	return 2 * longestDelayAt(rate) + 2 * NetProtocol::ordersPerStep;
}

Lockstep::Lockstep(MatchSession &session, Side ownSide, int32_t rate, int32_t lastStep)
	: session(session), ownSide(ownSide), rate(std::clamp(rate, 1, NetProtocol::fastestRate)),
	lastStep(std::max(0, lastStep)), longestDelay(longestDelayAt(this->rate)), windowSteps(windowAt(this->rate))
{
	session.seatRemote(otherSide(ownSide));
	session.link(this);
	// With the match at step 0 and a delay of 2 this gives 1, so the first order can apply at step
	// 2. peerDone starts at 0, so even step 1 waits for the other machine's first declaration.
	ownDone = steps() + delaySteps - 1;
}

Lockstep::~Lockstep()
{
	session.link(nullptr);
}

int32_t Lockstep::steps() const
{
	return session.match().steps();
}

void Lockstep::measuredRoundTrip(uint32_t roundTrip, uint32_t variance)
{
	// The declaration that lets the other machine make an order's step goes
	// out a step after the order, at most a declaration's interval late,
	// and takes half a round trip on the way (twice the variance more for
	// the slow ones): the other machine must not want that step before.
	const int64_t lead = int64_t(roundTrip) * 500 + int64_t(variance) * 2000 + NetProtocol::declarationMicroseconds;
	// The lead is in microseconds. Adding 999999 rounds up: at 10 steps a second a lead of 250000
	// is 2.5 steps, so 3, and the step after the order makes it 4 before the clamp.
	const int64_t steps = (lead * rate + 999999) / 1000000 + 1;
	delaySteps = static_cast<int32_t>(std::clamp<int64_t>(steps, 2, longestDelay));
}

int32_t Lockstep::firstOpenStep()
{
	// A shorter delay never pulls ownDone back, as a declared step may take no more orders. At
	// step 10 a delay of 6 gives 15; if the delay then falls to 3, orders still go to step 16
	// until the match passes step 13.
	ownDone = std::max(ownDone, steps() + delaySteps - 1);
	return ownDone + 1;
}

void Lockstep::queue(const NetMessage &message)
{
	outbox.push_back(message);
}

bool Lockstep::typeKnown(const Order &order) const
{
	return !order.hasType() || session.match().typeNamed(order.typeName);
}

int32_t Lockstep::scheduleOrder(const Order &order)
{
	if(phase != State::Playing || ended() || order.side != ownSide)
		return -1;
	// What the other machine would refuse is not given here either.
	if(!NetMessage::orderProblem(order).empty() || !typeKnown(order))
		return -1;
	int32_t step = firstOpenStep();
	// A full step passes its orders on to the next, since the other machine's receiveOrder()
	// refuses more than the limit. Looking up a step creates its entry with a count of 0, which
	// stepMade() clears away later.
	while(ownOrders[step] >= NetProtocol::ordersPerStep)
		++step;
	if(step > steps() + longestDelay + NetProtocol::ordersPerStep)
		return -1;
	++ownOrders[step];
	queue(NetMessage::ofOrder(order, step));
	return step;
}

bool Lockstep::mayMake(int32_t step) const
{
	// A pause lets its own step be made and blocks the one after: a pause at 20 makes mayMake(21)
	// false but does not hold back step 20.
	return phase == State::Playing && step <= peerDone && step <= lastStep && pauses.count(step - 1) == 0;
}

void Lockstep::stepMade(const Match &match)
{
	const int32_t step = match.steps();
	ownOrders.erase(ownOrders.begin(), ownOrders.lower_bound(step));
	peerOrders.erase(peerOrders.begin(), peerOrders.lower_bound(step));
	const bool ends = match.over() || step >= lastStep;
	const uint64_t hash = check.stepMade(session, ends);
	if(HashCheck::hashed(step))
	{
		queue(NetMessage::ofHash(step, hash));
		// The other machine's hash may have come before this step was made; receiveReliable() then
		// only kept it, and it is compared here.
		compare(step);
	}
	if(ends)
		queue(NetMessage::end(step, hash, match.result()));
	compareEnds();
}

void Lockstep::compare(int32_t step)
{
	if(phase == State::Playing && check.compare(step) == HashCheck::Verdict::Differs)
		fallOutOfSync();
}

void Lockstep::compareEnds()
{
	if(phase != State::Playing)
		return;
	const HashCheck::Verdict verdict = check.compareEnds(session);
	if(verdict == HashCheck::Verdict::Differs)
		fallOutOfSync();
	else if(verdict == HashCheck::Verdict::Agreed)
		phase = State::Finished;
}

void Lockstep::fallOutOfSync()
{
	// Callers look for Playing first, so the first difference found fixes the state and the save
	// is attempted once.
	phase = State::OutOfSync;
	savedFile = check.save().write(check.fault().step, ownSide, session);
}

std::string Lockstep::beyondWindow(const char *what, int32_t step) const
{
	return std::string(what) + " for step " + std::to_string(step) + ", beyond the lockstep window (step "
		+ std::to_string(steps()) + " + " + std::to_string(windowSteps) + ")";
}

std::string Lockstep::receive(const NetMessage &message)
{
	if(message.isHandshake())
		return NetMessage::described(message.kind) + " in the middle of a match";
	if(message.kind != NetMessage::Kind::Done)
		return receiveReliable(message);

	if(message.step < newestDone.step)
		return "a declaration of step " + std::to_string(message.step) + " after one of step "
			+ std::to_string(newestDone.step) + ": declarations never go back";
	if(message.sent < newestDone.sent)
		return "a declaration after " + std::to_string(message.sent) + " messages after one after "
			+ std::to_string(newestDone.sent) + ": the count never goes back";
	if(message.step > steps() + windowSteps)
		return beyondWindow("a declaration", message.step);
	newestDone = Declaration{message.step, message.sent};
	// Only the newest of those waiting for the same messages matters.
	if(!pendingDone.empty() && pendingDone.back().sent == message.sent)
		pendingDone.back().step = message.step;
	else
		pendingDone.push_back(newestDone);
	if(pendingDone.size() > pendingLimit)
		return "more than " + std::to_string(pendingLimit) + " declarations ahead of their messages";
	settleDeclarations();
	return "";
}

void Lockstep::settleDeclarations()
{
	// receive() keeps the counts in rising order, so the first one not met ends the search. A
	// declaration of step 20 after 5 messages waits while receivedCount is 4 and raises peerDone
	// to 20 once the fifth is accepted.
	while(!pendingDone.empty() && pendingDone.front().sent <= receivedCount)
	{
		peerDone = std::max(peerDone, pendingDone.front().step);
		pendingDone.pop_front();
	}
}

std::string Lockstep::receiveReliable(const NetMessage &message)
{
	std::string problem;
	switch(message.kind)
	{
		case NetMessage::Kind::Order:
			problem = receiveOrder(message);
			break;
		case NetMessage::Kind::Pause:
			if(message.step <= peerDone)
				problem = "a pause for step " + std::to_string(message.step) + ", which the other player had "
					"declared complete";
			else if(message.step > steps() + windowSteps)
				problem = beyondWindow("a pause", message.step);
			else
			{
				// Two pauses for the same step merge in the set, so one resume ends both.
				// pauseSteps keeps the step afterwards, so a second resume that crosses the first
				// is still accepted.
				pauses.insert(message.step);
				pauseSteps.insert(message.step);
			}
			break;
		case NetMessage::Kind::Resume:
			// Both players may resume the same pause at once.
			if(pauseSteps.count(message.step) == 0)
				problem = "a resume of step " + std::to_string(message.step) + ", where no pause was";
			else
				pauses.erase(message.step);
			break;
		case NetMessage::Kind::Hash:
			problem = check.hashOutOfTurn(message.step);
			if(problem.empty() && message.step > steps() + windowSteps)
				problem = beyondWindow("a hash", message.step);
			if(problem.empty())
			{
				check.takeHash(message.step, message.hash);
				if(message.step <= steps())
					compare(message.step);
			}
			break;
		case NetMessage::Kind::End:
			problem = check.endOutOfTurn(message.step, lastStep);
			if(problem.empty() && message.step > steps() + windowSteps)
				problem = beyondWindow("an end", message.step);
			if(problem.empty())
			{
				check.takeEnd(HashCheck::Ending{message.step, message.hash, message.result});
				compareEnds();
			}
			break;
		default:
			problem = NetMessage::described(message.kind) + " on the reliable channel";
	}
	if(!problem.empty())
		return problem;
	++receivedCount;
	settleDeclarations();
	return "";
}

std::string Lockstep::receiveOrder(const NetMessage &message)
{
	const Order &order = message.order;
	const int32_t step = message.step;
	if(order.side != otherSide(ownSide))
		return std::string("an order for ") + sideName(order.side) + ", the side this player commands";
	// This machine may already have made a step up to peerDone, so an order for it could no longer
	// apply at the same step on both.
	if(step <= peerDone)
		return "an order for step " + std::to_string(step) + ", which the other player had declared complete";
	if(step > steps() + windowSteps)
		return beyondWindow("an order", step);
	if(!typeKnown(order))
		return "an order naming the type " + quoted(order.typeName) + ", which the data set does not have";
	int32_t &count = peerOrders[step];
	if(count >= NetProtocol::ordersPerStep)
		return "more than " + std::to_string(NetProtocol::ordersPerStep) + " orders for step " + std::to_string(step);
	++count;
	session.receive(order, step);
	return "";
}

void Lockstep::collect(int64_t now, std::vector<NetMessage> &reliable, std::vector<NetMessage> &declarations)
{
	// The outbox is emptied and counted before the declaration is built, so sentCount covers the
	// orders up to ownDone and the receiver cannot use the declaration ahead of them. phase is not
	// looked at, so the last step's hash and end still go out.
	reliable.insert(reliable.end(), outbox.begin(), outbox.end());
	sentCount += static_cast<uint32_t>(outbox.size());
	outbox.clear();
	firstOpenStep();
	const int64_t since = now - lastDeclared;
	if(sentDone < 0 || (ownDone > sentDone && since >= NetProtocol::declarationMicroseconds)
		|| since >= NetProtocol::heartbeatMicroseconds)
	{
		declarations.push_back(NetMessage::done(ownDone, sentCount));
		sentDone = ownDone;
		lastDeclared = now;
	}
}

std::string Lockstep::overdue() const
{
	// The other machine sends a step's hash before it declares anything
	// a longest delay past that step, so a hash missing that far behind
	// will not come.
	const int32_t step = check.oldestUnanswered();
	if(phase != State::Playing || step < 0)
		return "";
	if(peerDone > step + windowSteps)
		return "no hash for step " + std::to_string(step) + " by step " + std::to_string(peerDone);
	return "";
}

void Lockstep::togglePause()
{
	if(phase != State::Playing)
		return;
	const int32_t step = steps();
	if(pauses.count(step))
	{
		pauses.erase(step);
		queue(NetMessage::resume(step));
		return;
	}
	if(pauseComing())
		return;
	// The step must be one not yet declared, since the other machine refuses a pause at or below
	// its peerDone.
	const int32_t at = firstOpenStep();
	pauses.insert(at);
	pauseSteps.insert(at);
	queue(NetMessage::pause(at));
}

bool Lockstep::paused() const
{
	return pauses.count(steps()) != 0;
}

bool Lockstep::pauseComing() const
{
	return pauses.upper_bound(steps()) != pauses.end();
}
