#pragma once

#include "foundation/SteadyTime.h"
#include "net/HashCheck.h"
#include "net/NetConnection.h"
#include "session/SaveFile.h"
#include "session/SessionLink.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class MatchSession;
struct NetMessage;

// A NetWatch is a watcher's side of a network match: it asks the host to be
// let watch, goes on from the save of the match the host sends, and then
// follows the match a moment behind the players, giving no orders. The host
// sends it every order of both sides as it is scheduled, and now and then
// the step up to which both sides' orders are all sent: the watcher makes no
// step past that one. It checks each of the host's hashes, and the end,
// against its own, as a player does:
//
// - a host of another version or data set, or one with as many watchers as
//   it takes, is refused or refuses, with what differs (a WARNING entry);
// - a message that breaks the rules disconnects the host (a WARNING entry),
//   and so does a host that owes a hash a lockstep window behind;
// - hashes that differ stop the watching: "Out of sync at step T" (an ERROR
//   entry), a save of that step written beside;
// - a host that leaves before the end has been followed there: "The host
//   left" (an INFO entry).
//
// Whoever holds it calls update() often and makes the steps itself, as fast
// as it likes: the session is held at the first step the host has not
// completed.
class NetWatch : public SessionLink {
public:
	enum class State { Connecting, Watching, Finished, OutOfSync, Left, Refused, Broken, Failed };

	// Makes the session from the host's save, checked as a file is; null
	// when none can be made. The session must outlive the NetWatch.
	using Starter = std::function<MatchSession *(LoadedSave save)>;

	static std::unique_ptr<NetWatch> watch(const std::string &hostName, uint16_t port, uint64_t dataDigest,
		Starter starter, SteadyTime::Source clock = nullptr, uint32_t patienceMilliseconds = 5000);
	~NetWatch() override;
	NetWatch(const NetWatch &) = delete;
	NetWatch &operator=(const NetWatch &) = delete;

	// Handles everything that arrived, waiting up to the milliseconds for
	// the first of it.
	void update(uint32_t waitMilliseconds);
	// The folder the save of a step out of sync goes to, ending in '/';
	// empty for the working folder.
	void keepStateIn(const std::string &folder) { check.save().writeInto(folder, digest); }
	// Closes the connection, waiting up to a second for the host to hear.
	void leave();

	// A watcher gives no orders.
	int32_t scheduleOrder(const Order &order) override;
	bool mayMake(int32_t step) const override;
	void stepMade(const Match &match) override;

	State state() const { return phase; }
	bool watching() const { return phase == State::Watching; }
	// Where things stand, for the screen: "Watching HOST:PORT" while it
	// watches.
	const std::string &notice() const { return line; }
	const std::string &address() const { return where; }
	// The last step both sides' orders are all in hand for.
	int32_t complete() const { return completeStep; }
	// The host's last step it was sent, or -1 before the first.
	int32_t hostComplete() const { return newestComplete; }
	// The step the watcher's match stands at.
	int32_t step() const { return steps(); }
	// The step the host's save stood at.
	int32_t firstStep() const { return startStep; }
	int32_t hashesAgreed() const { return check.agreed(); }
	// The states kept for hashes still to come: a window's worth at most.
	size_t statesKept() const { return check.save().kept(); }
	int32_t outOfSyncStep() const { return check.fault().step; }
	const std::string &savedState() const { return savedFile; }
	const NetConnection *connection() const { return net.get(); }

private:
	NetWatch(SteadyTime::Source clock, uint64_t dataDigest, Starter starter);
	void handle(const NetConnection::Event &event);
	void handleAnswer(const NetMessage &message);
	void begin(const NetMessage &message);
	// Why the host's message breaks the rules; empty when it was taken.
	std::string receive(const NetMessage &message);
	std::string receiveOrder(const NetMessage &message);
	std::string beyondWindow(const char *what, int32_t step) const;
	int32_t steps() const;
	void compare(int32_t step);
	void compareEnds();
	void fallOutOfSync();
	void breakOff(const std::string &reason);
	void fail(State state, const std::string &reason);

private:
	SteadyTime::Source now;
	uint64_t digest;
	Starter starter;
	std::unique_ptr<NetConnection> net;
	MatchSession *session = nullptr;
	std::string where;
	State phase = State::Connecting;
	std::string line;
	bool greeted = false;
	bool hostGone = false;
	int64_t deadline = 0;
	// The longest message the data set allows, the match's last step and
	// how far past the complete step the host's messages may reach.
	size_t limit = 0;
	int32_t lastStep = 0;
	int32_t windowSteps = 0;
	Side hostSide = Side::White;
	int32_t startStep = -1;
	int32_t completeStep = 0;
	int32_t newestComplete = -1;
	// Orders taken for each step to come, of each side.
	std::map<int32_t, int32_t> orderCounts[2];
	// The watcher's hashes against the host's, and the save of the step
	// they differ at.
	HashCheck check;
	std::string savedFile;
};
