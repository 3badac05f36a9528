#pragma once

#include "board/Piece.h"
#include "commander/Strength.h"
#include "foundation/SteadyTime.h"
#include "net/NetProtocol.h"
#include "session/SaveFile.h"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/System/Clock.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Match;
class NetworkPlay;
class WatchPlay;
struct NetAddress;
class MatchScreen;
class MatchSession;
class MatchStats;
class ReplayPlayer;
class ReplayReader;
class ReplayRecorder;

// The Game is what the window shows and plays: one match, the session that
// plays it over time, and its screen. The match may be recorded as it is
// played, played from a recording, have a commander on the side the player
// does not command, be played against a player on another machine, be
// saved, or go on from a save. A new match or a save loaded is a new Game.
class Game : public sf::Drawable {
public:
	// Loads the match from the seed and builds its screen. When the data set
	// cannot make a match, holds neither and problem() says why.
	explicit Game(uint32_t seed);
	// Goes on from a save that loaded: its match, its session, its commanders
	// and its view, the playing time going on from the save's. Against an
	// opponent the match is played steadily, as opponent() plays it, on the
	// time source (the steady clock for none).
	explicit Game(LoadedSave loaded, SteadyTime::Source pace = nullptr);
	virtual ~Game();
	virtual void draw(sf::RenderTarget &target, sf::RenderStates states) const override;

	const std::string &problem() const { return loadProblem; }

	// Records the match from here on into the file (replaced); an empty path
	// records nothing. A match played before (loaded from a save) is recorded
	// from its first step: its history comes first. A file that cannot be
	// written leaves one WARNING entry and the game as it is.
	void record(const std::string &path);
	// Saves the match to the path with the screen's view.
	SaveWritten save(const std::string &path) const;
	// The same under the stem's name, or "-2", "-3" ... after it when taken.
	SaveWritten saveNew(const std::string &stem) const;
	// Gives the side the player does not command to a commander of that
	// strength, from now on; None gives it to nobody. The match is then
	// played at 60 steps a second of playing time on the time source (the
	// steady clock for none), once the opening help picture is closed.
	void opponent(Strength strength, SteadyTime::Source clock = nullptr);
	// Plays the replay's records into the match, whose seed is the replay's;
	// the player's own orders are dropped from now on.
	void watch(std::unique_ptr<ReplayReader> reader);
	// Where a network match is recorded, once its seed and this side are
	// known; an empty path records nothing.
	using RecordingPath = std::function<std::string(uint32_t seed, Side side)>;
	// Waits for a player on the address with this match, played from this
	// side once one joins. A match that went on from a save is sent to the
	// player who joins, who goes on with it on the other side.
	// A player who leaves may join again for that many seconds. Gives why
	// nothing is hosted when a saved match is too long to send a player
	// (its size and the limit); empty otherwise.
	std::string host(const NetAddress &address, Side side, RecordingPath recording,
		int32_t rejoinSeconds = NetProtocol::rejoinSeconds);
	// Joins the player who hosts a match at the address: this match gives
	// way to the host's once the host welcomes this game.
	void join(const NetAddress &address, RecordingPath recording);

	// Watches the match hosted at the address: this match gives way to the
	// host's once the host sends it, and no side takes orders.
	void watchMatch(const NetAddress &address);
	// One frame: the network heard, the screen's update, the network told.
	void update();

	// Null when the data set could make no match. The match changes only
	// through the session; tests set up positions on it by hand.
	Match *match() const { return loadedMatch; }
	MatchScreen *screen() const { return matchScreen.get(); }
	const MatchSession *session() const { return matchSession.get(); }
	// The match's record, which the graphs are drawn from.
	const MatchStats *stats() const { return matchRecord.get(); }
	// Null unless recording or watching a replay.
	const ReplayRecorder *recorder() const;
	const ReplayPlayer *replayPlayer() const;
	// Null unless playing over the network.
	const NetworkPlay *network() const { return networkPlay.get(); }
	// Null unless watching a network match.
	const WatchPlay *watching() const { return watchPlay.get(); }

private:
	// Builds the match of the seed, its session, record and screen, in place
	// of those there were.
	void load(uint32_t seed);
	// The network match starts from the seed, this machine playing the side.
	MatchSession *startShared(uint32_t seed, Side side);
	// The host's saved match goes on here, this machine playing the side.
	MatchSession *startSaved(LoadedSave save, Side side);
	// The host's match, watched from here.
	MatchSession *startWatching(LoadedSave save);
	// The save's match, session and view in place of those there were.
	void takeOver(LoadedSave loaded, SteadyTime::Source pace = nullptr);

	std::unique_ptr<MatchSession> matchSession;
	Match *loadedMatch = nullptr;
	// After the session, so they go first: they read the session's match,
	// and the session tells the record every step and order.
	std::unique_ptr<MatchStats> matchRecord;
	std::unique_ptr<MatchScreen> matchScreen;
	std::string loadProblem;
	RecordingPath sharedRecording;
	bool joined = false;
	// The match went on from a save: hosted, the player who joins is sent
	// it.
	bool fromSave = false;
	// What was last said under the notice of a rejoin, so that it is said
	// again only when it changes (the wait counts down by the second).
	std::string toldRejoin;
	sf::Clock rejoinTold;
	// Last, so it goes first: its lockstep is linked to the session.
	std::unique_ptr<NetworkPlay> networkPlay;
	std::unique_ptr<WatchPlay> watchPlay;
};
