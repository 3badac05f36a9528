#pragma once

#include "commander/Strength.h"
#include "foundation/SteadyTime.h"
#include "net/NetMatch.h"
#include "session/SaveFile.h"

#include <cstdint>
#include <memory>
#include <string>

class MatchSession;
class StepPace;

// A NetSeat is a seat of a network match without a window: a commander plays
// this machine's side, at the match's pace, while the other machine plays
// the other side. velmor-sim's --host and --join are one each, and the tests
// play two in one process.
class NetSeat {
public:
	struct Settings {
		// The strength of the side's commander.
		Strength strength = Strength::None;
		// Records the match there; empty: no recording.
		std::string recordFile;
		// The data digest the seat shows the other machine.
		uint64_t dataDigest = 0;
		SteadyTime::Source clock = nullptr;
		// A joiner asks the host for the side of its commander: a host
		// waiting for a player to join again takes it only for the side
		// that left.
		bool asksSide = false;
		Side side = Side::White;
		// Where a joiner keeps the token that takes its seat back, ending
		// in '/'; empty for the working folder.
		std::string tokenFolder;
	};

	// With a save, the host goes on from it (terms.save its text) on the
	// side of the terms, and the joiner loads it and plays the other.
	static std::unique_ptr<NetSeat> host(const std::string &address, uint16_t port, const NetMatch::Terms &terms,
		const Settings &settings, LoadedSave saved = LoadedSave());
	static std::unique_ptr<NetSeat> join(const std::string &hostName, uint16_t port, const Settings &settings,
		uint32_t patienceMilliseconds = 5000);
	~NetSeat();

	// Handles the network, waiting for it up to the milliseconds or until
	// the next step falls due, and makes the steps that are due and the
	// other machine allows. False once the match has ended, one way or
	// another; a host waiting for its player to join again goes on.
	bool turn(uint32_t longestWait);
	// The milliseconds the last turn let the network wait at most: until
	// the next step falls due, or the longest wait when no step can be made.
	uint32_t lastNetworkWait() const { return lastWait; }
	void leave() { net->leave(); }

	NetMatch &match() { return *net; }
	const NetMatch &match() const { return *net; }
	// The session, once the match has started; null before.
	MatchSession *session() const { return seat.get(); }
	// Why no session could be made; empty when none was asked for or it was.
	const std::string &problem() const { return failure; }

private:
	explicit NetSeat(const Settings &settings);
	MatchSession *start(uint32_t seed, Side side);
	// The side's commander seated on a session from a save, the other side
	// left to the lockstep, and the recording going on from its history.
	MatchSession *startSaved(LoadedSave save, Side side);
	// Whether a step may be made as soon as it is due.
	bool canStep() const;

private:
	Settings settings;
	std::unique_ptr<MatchSession> seat;
	std::unique_ptr<NetMatch> net;
	std::unique_ptr<StepPace> pace;
	std::string failure;
	uint32_t lastWait = 0;
	// The host's save, until the match starts from it.
	LoadedSave hostSave;
};
