#pragma once

#include "board/Piece.h"
#include "commander/Commander.h"
#include "commander/Strength.h"
#include "match/Order.h"
#include "session/ReplayRecord.h"
#include "session/ScheduledOrders.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Match;
class MatchObserver;
class MatchStats;
class ReplayPlayer;
class ReplayReader;
class ReplayRecorder;
class ReplaySnapshots;
class SessionLink;

// A MatchSession plays one match over time. It owns the match and knows who
// commands each side (nobody, the player, a commander, the other machine of a
// network match), which orders are due at which step, what is recorded and
// which replay is watched: the game's screen, velmor-sim and the tests all
// play a match through it, and only it steps the match.
//
// The order of one advance is the match's order of events, the same
// wherever it runs: the step; the recorder's hash of it; the orders given for
// that step ahead of time, White's first, each side's in the order they were
// given; the commanders' orders, White's first. An order given now applies at
// once, at the step the match stands at, as a player's click does between
// two frames.
//
// Linked to another machine (a SessionLink), the session plays its half of a
// match in lockstep: the orders of this machine's sides apply at the later
// step the link picks, the other side's arrive from the link for theirs, and
// a step is made only once the link has every order for it.
//
// It keeps the match's history as a recording would hold it, whether or not
// one is made: every order applied since step 0 and the state hash every
// 600 steps. A save carries it, so that a save can be checked against its
// own orders and a recording goes on across a load as one replay.
class MatchSession {
public:
	// Who gives a side's orders; Remote: the other machine of a linked
	// session, whose orders arrive through receive().
	enum class Seat { Nobody, Player, Commander, Remote };

	// An order given for a later step.
	using Scheduled = ScheduledOrders::Scheduled;

	// Everything about the session besides its match that decides what
	// happens next, as a save holds it: who holds each side, each
	// commander's own state, the orders given for later steps, and the
	// history. What only a link needs (the steps a linked commander's
	// orders wait for) is not kept: a saved match goes on unlinked.
	struct State {
		Side player = Side::White;
		std::array<Seat, 2> seats = {Seat::Nobody, Seat::Nobody};
		// The commander seated for good on each side, and the opponent.
		std::array<std::optional<Commander::State>, 2> hands;
		std::optional<Commander::State> opponent;
		// In step order.
		std::vector<Scheduled> waiting;
		std::vector<ReplayRecord> history;
	};

	explicit MatchSession(std::unique_ptr<Match> match);
	// Plays a match held elsewhere, which must outlive the session: a screen
	// built on a match of its own, as the tests build them.
	explicit MatchSession(Match &match);
	~MatchSession();
	MatchSession(const MatchSession &) = delete;
	MatchSession &operator=(const MatchSession &) = delete;

	// The player commands this side, and only this one. With an opponent on
	// the board, the opponent takes the other side from the next step on.
	void seatPlayer(Side side);
	// A commander of that strength gives the side's orders from now on;
	// None leaves the side to nobody.
	void seatCommander(Side side, Strength strength);
	// The game's opponent: a commander that plays whichever side the player
	// does not hold, taking it over when the player switches.
	void seatOpponent(Strength strength);
	// The side's orders come from the other machine from now on.
	void seatRemote(Side side);
	// Plays in lockstep through the link from now on; the link must outlive
	// the session or be taken off with null.
	void link(SessionLink *link) { lockstep = link; }
	// Records the match from here on; null records nothing.
	void record(std::unique_ptr<ReplayRecorder> recorder);
	// Plays the replay's orders into the match, which was built from its
	// seed; the player's orders are refused from now on.
	void watch(std::unique_ptr<ReplayReader> reader);
	// While watching, keeps the match every 600 steps from now on, at most
	// so many snapshots (see ReplaySnapshots), so that goBack() can go to
	// an earlier step. False, keeping none, when the replay's file cannot
	// be read again from an earlier place (a pipe).
	bool keepSnapshots(size_t most);
	// While watching with snapshots kept: the match and the replay put back
	// to the nearest snapshot at or before the step and played on to the
	// step, or to where the replay stops before it, its hashes checked on
	// the way. The observer hears that it went back, then the steps and
	// orders played. False, changing nothing, without snapshots or for a
	// step not before the match's own.
	bool goBack(int32_t step);
	const ReplaySnapshots *snapshots() const { return kept.get(); }
	// Hears every order applied and every step made, after the recorder, a
	// replay's as well: each step just after it is made, before the orders
	// given after it. The observer must outlive the session or be taken off
	// with null.
	void listen(MatchObserver *observer);
	// The match's record, which its graphs are drawn from: a save of the
	// session carries it, so that a match loaded, joined again or watched
	// shows its graphs from its first step. It must outlive the session or
	// be taken off with null.
	void carryRecord(const MatchStats *record) { carried = record; }
	const MatchStats *carriedRecord() const { return carried; }

	// The player's order, applied at once: handed to the recorder, then to
	// the match. Refused (giving -1) for a side the player does not hold, or
	// while a replay is watched. Otherwise gives how many pieces left the
	// board (only a sale removes any). Linked, the order goes to the link and
	// waits for the step it picks: then 0, or -1 when the link cannot take it.
	int32_t give(const Order &order);
	// The player's order for a later step (or this one), applied right after
	// that step is made, before the commanders look. False when refused as
	// give() refuses, or for a step already made, or while linked (the link
	// picks the steps then).
	bool giveAt(const Order &order, int32_t step);
	// An order of the other machine's side for a step not made yet, applied
	// like one given ahead of time. False for a side not seated Remote, or
	// for a step already made.
	bool receive(const Order &order, int32_t step);
	// One step of the match and everything due at it; nothing once the match
	// is over or the replay watched has stopped, or while the link holds the
	// next step.
	void advance();
	// Whether advance() still makes steps.
	bool running() const;
	// Whether the link holds the next step (its orders are not all in yet,
	// or the match is paused or stopped there).
	bool held() const;

	const Match &match() const { return *game; }
	Seat seat(Side side) const { return seats[static_cast<size_t>(side)]; }
	Side playerSide() const { return player; }
	// The commander of the side (the opponent's included), or null.
	const Commander *commander(Side side) const;
	// Whether the game's opponent is seated.
	bool hasOpponent() const { return opponent != nullptr; }
	ReplayRecorder *recorder() const { return recording.get(); }
	const ReplayPlayer *replay() const { return replayPlayer.get(); }
	bool watching() const { return replayPlayer != nullptr; }
	// Orders given ahead of time and not yet due.
	size_t ordersWaiting() const { return waiting.size(); }
	// Every order applied since step 0 (those that name a type the data set
	// lacks left out, as a recording leaves them out) and the state hash at
	// the start and every 600 steps, in the order they came: the records of
	// a recording of the whole match but its closing hash and end. A watched
	// replay's are its own.
	const std::vector<ReplayRecord> &history() const { return past; }

	State state() const;
	// The same without the history, which only grows while the session
	// plays: whoever keeps states often keeps history()'s length instead.
	State stateBesidesHistory() const;
	// Takes a saved session over: the seats, the commanders, the orders
	// waiting and the history, on a match restored from the same save. A
	// side the other machine held goes to nobody: a saved match goes on
	// unlinked. Gives why it cannot (a commander's state that is none of
	// this match's, orders out of step order, a history past the match's
	// step), leaving the session as it was; or nothing once it is done. A
	// session that watches a replay or is linked takes none. Orders due at
	// the match's step apply as it is taken over: a state kept at the
	// moment a step is made, before that step's orders, holds them so.
	std::string restore(State state);

private:
	bool accepts(const Order &order) const;
	int32_t apply(const Order &order);
	void schedule(const Order &order, int32_t step);
	void askCommander(Commander &hand, int32_t &pendingStep);
	void takeSnapshotIfDue();

private:
	std::unique_ptr<Match> ownMatch;
	Match *game;
	std::array<Seat, 2> seats = {Seat::Nobody, Seat::Nobody};
	// A commander seated for good on each side.
	std::array<std::unique_ptr<Commander>, 2> hands;
	// The opponent: one hand that moves to whichever side the player left,
	// its pace carried over.
	std::unique_ptr<Commander> opponent;
	Side player = Side::White;
	std::unique_ptr<ReplayRecorder> recording;
	std::unique_ptr<ReplayReader> replayReader;
	std::unique_ptr<ReplayPlayer> replayPlayer;
	std::unique_ptr<ReplaySnapshots> kept;
	MatchObserver *listener = nullptr;
	const MatchStats *carried = nullptr;
	SessionLink *lockstep = nullptr;
	ScheduledOrders waiting;
	// Linked, the step each side's commander's last order applies at: the
	// commander looks again once it has, so it sees what it ordered.
	std::array<int32_t, 2> commanderPending = {0, 0};
	int32_t opponentPending = 0;
	std::vector<ReplayRecord> past;
};
