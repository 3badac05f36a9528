#pragma once

#include "foundation/SteadyTime.h"
#include "net/NetWatch.h"
#include "session/SaveFile.h"

#include <cstdint>
#include <memory>
#include <string>

class MatchSession;

// A WatchSeat watches a network match without a window: it follows the
// host's match as fast as the host's messages let it, with nobody's orders
// but the players'. velmor-sim's --watch is one, and the tests watch matches
// played in the same process with them.
class WatchSeat {
public:
	struct Settings {
		// The data digest the seat shows the host.
		uint64_t dataDigest = 0;
		SteadyTime::Source clock = nullptr;
		// The most steps a turn makes, so that the network is heard between.
		int32_t stepsPerTurn = 600;
	};

	static std::unique_ptr<WatchSeat> watch(const std::string &hostName, uint16_t port, const Settings &settings,
		uint32_t patienceMilliseconds = 5000);
	~WatchSeat();

	// Handles the network, waiting for it up to the milliseconds, and makes
	// the steps the host has completed. False once the watching is over,
	// one way or another.
	bool turn(uint32_t longestWait);
	void leave() { net->leave(); }

	NetWatch &watcher() { return *net; }
	const NetWatch &watcher() const { return *net; }
	// The session, once the host's save is taken; null before.
	MatchSession *session() const { return seat.get(); }

private:
	explicit WatchSeat(const Settings &settings);

private:
	Settings settings;
	std::unique_ptr<MatchSession> seat;
	std::unique_ptr<NetWatch> net;
};
