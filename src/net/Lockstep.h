#pragma once

#include "net/HashCheck.h"
#include "net/NetMessage.h"
#include "session/SessionLink.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

class MatchSession;

// A Lockstep keeps one machine's session of a network match in step with the
// other machine's. Both run the whole match; they send each other only their
// orders, and what keeps the two copies the same is when each order applies:
//
// - An order given at step t applies at t + D on both machines, D steps
//   chosen from the measured round trip so that it arrives in time; it is
//   sent at once.
// - Each machine declares, over and over, the step up to which it has given
//   all its orders; neither makes step T before the other has declared T.
//   A declaration also says how many messages the sender had sent before it
//   on the reliable channel, so one that overtakes an order waits for it.
// - Both hash the match every 60 steps and exchange the hashes; the first
//   that differ stop both, at that step, each writing a save of its session
//   as it stood at that step.
// - A pause is scheduled like an order: both stand still after its step
//   until either player resumes.
// - At the last step (a king fell, or the step limit) both send the end's
//   hash and result and compare them.
//
// It speaks in NetMessages and knows nothing of the connection: whoever holds
// it hands it what arrives and sends what it collects. Everything that
// arrives is checked against the match before it is used; receive() gives
// the reason a message breaks the rules.
class Lockstep : public SessionLink {
public:
	enum class State { Playing, OutOfSync, Finished };

	// Links the session, seats the other side Remote, and declares the first
	// steps complete. rate is the match's steps a second, lastStep the last
	// step it makes (or a king falls first).
	Lockstep(MatchSession &session, Side ownSide, int32_t rate, int32_t lastStep);
	~Lockstep() override;
	Lockstep(const Lockstep &) = delete;
	Lockstep &operator=(const Lockstep &) = delete;

	int32_t scheduleOrder(const Order &order) override;
	bool mayMake(int32_t step) const override;
	void stepMade(const Match &match) override;

	// ENet's round trip to the other machine and its variance, in
	// milliseconds: the delay of the orders given from now on.
	void measuredRoundTrip(uint32_t roundTrip, uint32_t variance);
	int32_t delay() const { return delaySteps; }
	// The lockstep window: how far past this machine's step the other's
	// messages may reach.
	int32_t window() const { return windowSteps; }
	// The longest delay and the window of a match of that many steps a
	// second.
	static int32_t longestDelayAt(int32_t rate);
	static int32_t windowAt(int32_t rate);

	// A message from the other machine. Empty when taken; otherwise why it
	// breaks the rules, and nothing of it was used.
	std::string receive(const NetMessage &message);
	// What to send now, taken out: the reliable channel's messages in the
	// order they arose, and a declaration of the complete steps when one is
	// due at this time (microseconds of a steady clock).
	void collect(int64_t now, std::vector<NetMessage> &reliable, std::vector<NetMessage> &declarations);
	// Why the other machine is to be given up on, though every message it
	// sent kept the rules: a hash it owes is overdue. Empty while none is.
	std::string overdue() const;

	// The player's Space: a pause for the step an order given now would
	// take, or the end of the pause the match stands at. Nothing while a
	// pause is on its way.
	void togglePause();
	// Whether the match stands still at a pause.
	bool paused() const;
	// Whether a pause is scheduled and not yet reached.
	bool pauseComing() const;

	State state() const { return phase; }
	// This machine's match made its last step.
	bool ended() const { return check.ended(); }
	// The step whose hashes differ, the two hashes and the save of that
	// step written (empty when none could be).
	int32_t outOfSyncStep() const { return check.fault().step; }
	uint64_t ownHashAtFault() const { return check.fault().own; }
	uint64_t peerHashAtFault() const { return check.fault().other; }
	const std::string &savedState() const { return savedFile; }
	// The folder that file goes to, ending in '/' (empty for the working
	// folder), and the digest of the match's data set (0: the one under
	// Resources/).
	void keepStateIn(const std::string &folder, uint64_t dataDigest = 0) { check.save().writeInto(folder, dataDigest); }
	// Hashes compared and found equal.
	int32_t hashesAgreed() const { return check.agreed(); }
	Side side() const { return ownSide; }
	// The last step the other machine has declared complete, with every
	// message before it in hand.
	int32_t peerComplete() const { return peerDone; }
	// The last step this machine has declared complete (-1 before the
	// first declaration): its orders up to there are all collected.
	int32_t ownComplete() const { return sentDone; }

private:
	struct Declaration {
		int32_t step;
		uint32_t sent;
	};
	int32_t steps() const;
	// Moves the declared step up to what the delay allows now, and gives the
	// first step this machine may still give orders for.
	int32_t firstOpenStep();
	void queue(const NetMessage &message);
	bool typeKnown(const Order &order) const;
	std::string receiveReliable(const NetMessage &message);
	std::string receiveOrder(const NetMessage &message);
	// Uses the declarations whose messages have all arrived.
	void settleDeclarations();
	void compare(int32_t step);
	void compareEnds();
	void fallOutOfSync();
	// The step, and the window's end, for a message's reason.
	std::string beyondWindow(const char *what, int32_t step) const;

private:
	MatchSession &session;
	Side ownSide;
	int32_t rate;
	int32_t lastStep;
	int32_t delaySteps = 2;
	int32_t longestDelay;
	int32_t windowSteps;
	State phase = State::Playing;

	// This machine's side: the last step declared complete, the last one
	// sent, the orders given for each step to come, and the reliable
	// messages waiting to go and sent so far.
	int32_t ownDone = 0;
	int32_t sentDone = -1;
	int64_t lastDeclared = 0;
	std::map<int32_t, int32_t> ownOrders;
	std::vector<NetMessage> outbox;
	uint32_t sentCount = 0;

	// The other machine's: its declarations not yet usable, the newest
	// declaration seen, the step usable now, its reliable messages
	// received, its orders for each step to come.
	std::deque<Declaration> pendingDone;
	Declaration newestDone = {0, 0};
	int32_t peerDone = 0;
	uint32_t receivedCount = 0;
	std::map<int32_t, int32_t> peerOrders;

	// Pauses not yet over, and every pause scheduled (a resume names one).
	std::set<int32_t> pauses;
	std::set<int32_t> pauseSteps;

	// The hashes of both machines' matches, and the save of the step they
	// differ at.
	HashCheck check;
	std::string savedFile;
};
