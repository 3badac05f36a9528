#pragma once

#include "board/Piece.h"
#include "foundation/SteadyTime.h"
#include "match/PlayingTime.h"
#include "net/NetConnection.h"
#include "session/SaveFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

class Lockstep;
class MatchSession;
struct NetMessage;

// A NetMatch is one machine's side of a match between two machines, from the
// handshake to the end: it hosts or joins, checks that both run the same
// protocol and the same data set, has the session of the match made on the
// host's terms, and then keeps it in lockstep with the other machine. It
// says where things stand in a line for the screen (notice()) and in the log:
//
// - a player that joins with another version or data set is refused on both
//   sides with what differs (a WARNING entry), and the host waits on;
// - a message that breaks the rules disconnects its sender (a WARNING
//   entry with the reason);
// - hashes that differ stop the match: "Out of sync at step T" (an ERROR
//   entry), a save of that step written beside;
// - a peer that closes, is lost or falls silent for four seconds has left:
//   "The other player left" (an INFO entry); a host given a rejoin wait
//   keeps the match paused that long, and a player who joins again for the
//   side that left, showing the token it was given at its first join, is
//   sent a save of the match as it stands and plays on; one that shows that
//   token while the match plays is that player back (its old connection
//   silent, likely, after a crash): the old connection is let go at once;
// - every player turned away hears why: another version or data set, the
//   side that did not leave, no token or another, a match that has its
//   players or is too long to send.
//
// A host also takes up to eight watchers beside its player: each is sent a
// save of the match as it stands, then every order of both sides as it is
// scheduled, the host's hashes and end, and the step up to which both
// sides' orders are all sent. The host never waits for a watcher; one
// that sends anything after its hello is disconnected (a WARNING entry).
//
// Whoever holds it calls update() often (each frame, or each time a step
// falls due) and makes the steps itself, when the session lets it.
class NetMatch {
public:
	enum class State {
		// The host waits for a player; the joiner for the host's answer.
		Waiting,
		Connecting,
		// The host has welcomed a player: both start in a moment.
		Starting,
		Playing,
		// Both machines made the last step and agree on it.
		Finished,
		OutOfSync,
		Left,
		// The handshake failed: another version or data set.
		Refused,
		// The other machine broke the rules and was disconnected.
		Broken,
		// No match could be hosted or joined.
		Failed
	};

	// The host's terms of a match.
	struct Terms {
		uint32_t seed = 0;
		Side hostSide = Side::White;
		int32_t rate = PlayingTime::stepsPerSecond;
		int32_t lastStep = std::numeric_limits<int32_t>::max();
		// A match going on from a save: the save's text, which the player
		// who joins loads and goes on from; empty for a new match.
		std::string save;
		// How long the host waits, paused, for a player who left to join
		// again, in seconds; 0: the match ends when a player leaves.
		int32_t rejoinSeconds = 0;
	};

	// Makes the session of the match on these terms for this machine's side,
	// with its own seats (the player's or a commander's) and recorder; null
	// when no match can be made. The session must outlive the NetMatch.
	using Starter = std::function<MatchSession *(uint32_t seed, Side ownSide)>;
	// The same for a joiner whose host goes on from a save: the session is
	// made from the save the host sent, loaded and checked as a file is.
	using SavedStarter = std::function<MatchSession *(LoadedSave save, Side ownSide)>;

	// Hosts on the port (0: one the system picks) of the address (empty:
	// every address of this machine).
	static std::unique_ptr<NetMatch> host(const std::string &address, uint16_t port, const Terms &terms,
		uint64_t dataDigest, Starter starter, SteadyTime::Source clock = nullptr);
	// Joins the host at the address; a host that does not answer within the
	// patience is given up.
	static std::unique_ptr<NetMatch> join(const std::string &hostName, uint16_t port, uint64_t dataDigest,
		Starter starter, SteadyTime::Source clock = nullptr, uint32_t patienceMilliseconds = 5000);
	~NetMatch();
	// A joiner that can go on from a host's save; without one, a host that
	// sends a save is refused.
	void startSavedWith(SavedStarter starter) { savedStarter = std::move(starter); }
	// A joiner that plays this side only: it asks the host for it (a host
	// waiting for a player to rejoin takes it only for the side that left).
	void askForSide(Side side)
	{
		asksSide = true;
		askedSide = side;
	}

	// Handles everything that arrived, waiting up to the milliseconds for
	// the first of it, and sends what is due.
	void update(uint32_t waitMilliseconds);
	// Sends what is due now: the orders just given, the steps just
	// declared complete.
	void sendDue();
	// Space: pauses both machines at the step an order given now would
	// take, or resumes them.
	void togglePause();
	// The folder where the save of a step out of sync is written, ending
	// in '/' and made when missing; empty for the working folder.
	void keepStateIn(const std::string &folder) { stateFolder = folder; }
	// The folder a joiner keeps its rejoin token in (see RejoinToken),
	// ending in '/'; empty for the working folder.
	void keepTokenIn(const std::string &folder) { tokenFolder = folder; }
	// Closes the connection, waiting up to a second for what is queued to
	// go: the other machine hears this one leave (after the end, that it
	// is done).
	void leave();

	State state() const { return phase; }
	// Where things stand, for the screen; empty while the match plays.
	const std::string &notice() const { return line; }
	// What the host last refused a player for; empty when it refused none.
	const std::string &refusal() const { return refused; }
	uint16_t port() const;
	const Terms &terms() const { return matchTerms; }
	Side side() const { return ownSide; }
	// The lockstep of the match, from its start on.
	Lockstep *lockstep() { return link.get(); }
	const Lockstep *lockstep() const { return link.get(); }
	// The connection's figures: ENet's round trip, what was sent.
	const NetConnection *connection() const { return net.get(); }
	// Whether the match plays: started, and neither over nor broken off.
	bool playing() const { return phase == State::Starting || phase == State::Playing; }
	// The host, its other player gone, waits for that player to join again:
	// the match stands paused until one does or the wait is over.
	bool awaitingRejoin() const { return rejoinOpen; }
	// The host's last word on a rejoin, as its log has it: the wait begun,
	// the player back, or the wait over. Empty before the first.
	const std::string &rejoinNotice() const { return rejoinLine; }
	// What the screen says of a rejoin beside the notice, empty when
	// nothing: the host's wait counting down and how the player joins
	// again, then for a few seconds that the player is back (or that the
	// wait ran out); a joiner that lost the host, how to join again while
	// the host waits.
	std::string rejoinStatus() const;
	// What two games differ in, for a refusal: "another version of the
	// game (network version 2 there, 1 here)", "another data set (data ...
	// there, ... here)", or more; and the bits of it between a hello and
	// this game.
	static std::string differenceText(uint8_t differs, uint16_t theirVersion, uint64_t theirDigest,
		uint64_t ourDigest, bool showedToken = true);
	// Why a save of so many bytes cannot be hosted ("it is N bytes saved,
	// more than the M a saved match may be sent to a player in"); empty
	// when it can.
	static std::string saveTooLong(size_t saveBytes);
	static uint8_t differencesOf(const NetMessage &theirs, uint64_t ourDigest);
	// The watchers taken, those still waiting for their save among them.
	size_t watcherCount() const;

private:
	NetMatch(SteadyTime::Source clock, uint64_t dataDigest, Starter starter);

	void handle(const NetConnection::Event &event);
	void handleHandshake(const NetMessage &message);
	void welcome(const NetMessage &hello);
	// Starts the match; a joiner's saved match from the save it was sent.
	// again: the host's player joined again, and the session goes on.
	void begin(uint32_t seed, Side side, int32_t rate, int32_t lastStep, LoadedSave *saved = nullptr,
		bool again = false);
	// A joiner's saved match: the host's save checked as a file is.
	void beginSaved(const NetMessage &message);
	void handleMatchMessage(const NetConnection::Event &event);
	void disconnected();
	void checkTimers();
	void followLockstep();
	// Disconnects the other machine for the reason.
	void breakOff(const std::string &reason);
	void fail(State state, const std::string &reason);
	void send(const NetMessage &message);
	void waitForPlayer();
	// The other player left: a host that waits for rejoins starts waiting.
	void otherLeft();
	// A player who joins the host waiting for a rejoin: sent a save of the
	// match as it stands, and linked anew.
	void rejoin(const NetMessage &hello);

	// The host's guests: a connection that has not said who it is yet, or
	// a watcher.
	struct Guest {
		bool watching = false;
		// Sent its save; the complete step last sent it.
		bool served = false;
		int32_t complete = -1;
		int64_t deadline = 0;
	};
	void handleGuest(const NetConnection::Event &event);
	// A watch hello: the watcher is taken, or refused with the reason.
	void admitWatcher(uint32_t guest, const NetMessage &hello);
	void dropGuest(uint32_t guest, const std::string &reason);
	// A guest that says it is a player takes the player's place, when that
	// is free or held by one that has not said who it is.
	bool takePlayersPlace(uint32_t guest);
	// A guest's hello that shows the token of the player who plays: that
	// player back on a new connection, its old one gone or silent.
	bool showsPlayersToken(const NetMessage &hello) const;
	void takeBack(uint32_t guest, const NetMessage &hello);
	// What the watchers are due: the messages of both sides as they go,
	// a save for the new ones, and the step both sides have completed.
	void forward(const NetMessage &message);
	void serveWatchers();

private:
	SteadyTime::Source now;
	uint64_t digest;
	Starter starter;
	SavedStarter savedStarter;
	std::unique_ptr<NetConnection> net;
	std::unique_ptr<Lockstep> link;
	MatchSession *session = nullptr;
	bool hosting = false;
	std::string address;
	State phase = State::Waiting;
	std::string line;
	std::string refused;
	Terms matchTerms;
	Side ownSide = Side::White;
	// When the other machine was last heard; the handshake's deadline; the
	// host's start.
	int64_t lastHeard = 0;
	int64_t deadline = 0;
	int64_t startAt = 0;
	bool greeted = false;
	// A joiner's side asked for.
	bool asksSide = false;
	Side askedSide = Side::White;
	// The host's wait for a rejoin, and its end.
	bool rejoinOpen = false;
	std::string rejoinLine;
	int64_t rejoinUntil = 0;
	// How long the host says the player is back.
	static constexpr int64_t backShownMicroseconds = 5000000;
	int64_t backUntil = 0;
	bool rejoinWaitOver = false;
	// The host's token for its player (0: it takes no player back); the
	// joiner's token shown, the host's wait for a rejoin, and where the
	// token is kept.
	uint64_t playerToken = 0;
	uint64_t shownToken = 0;
	int32_t hostRejoinSeconds = 0;
	std::string tokenFolder;
	// The longest message the match's data set allows.
	size_t limit = 0;
	std::string stateFolder;
	std::map<uint32_t, Guest> guests;
	int64_t lastComplete = 0;
};
