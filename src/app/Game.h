#pragma once

#include "commander/Strength.h"

#include <SFML/Graphics/Drawable.hpp>

#include <cstdint>
#include <memory>
#include <string>

class CommanderSeat;
class Match;
class MatchScreen;
class ReplayPlayer;
class ReplayReader;
class ReplayRecorder;

// The Game is what the window shows and plays: one match for the whole run
// and its screen. The match may be recorded as it is played, played from a
// recording, or have a commander on the side the player does not command.
class Game : public sf::Drawable {
public:
	// Loads the match from the seed and builds its screen. When the data set
	// cannot make a match, holds neither and problem() says why.
	explicit Game(uint32_t seed);
	virtual ~Game();
	virtual void draw(sf::RenderTarget &target, sf::RenderStates states) const override;

	const std::string &problem() const { return loadProblem; }

	// Records the match from here on into the file (replaced); an empty path
	// records nothing. A file that cannot be written leaves one WARNING entry
	// and the game as it is.
	void record(const std::string &path);
	// Gives the side the player does not command to a commander of that
	// strength, from now on; None gives it to nobody.
	void opponent(Strength strength);
	// Plays the replay's records into the match, whose seed is the replay's;
	// the player's own orders are dropped from now on.
	void watch(std::unique_ptr<ReplayReader> reader);

	// Null when the data set could make no match.
	Match *match() const { return loadedMatch.get(); }
	MatchScreen *screen() const { return matchScreen.get(); }
	// Null unless recording, watching a replay or playing an opponent.
	const ReplayRecorder *recorder() const { return replayRecorder.get(); }
	const ReplayPlayer *replayPlayer() const { return watchedReplay.get(); }
	const CommanderSeat *seat() const { return opponentSeat.get(); }

private:
	std::unique_ptr<Match> loadedMatch;
	std::unique_ptr<MatchScreen> matchScreen;
	// Declared after the match and the screen, so they go first: the
	// recorder's last lines read the match.
	std::unique_ptr<ReplayRecorder> replayRecorder;
	std::unique_ptr<ReplayReader> replayReader;
	std::unique_ptr<ReplayPlayer> watchedReplay;
	// After the recorder, so it goes first: it hands the recorder what it
	// hears.
	std::unique_ptr<CommanderSeat> opponentSeat;
	std::string loadProblem;
};
