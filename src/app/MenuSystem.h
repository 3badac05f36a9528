#pragma once

#include "commander/Strength.h"

#include <SFML/Graphics/Drawable.hpp>

#include <cstdint>
#include <memory>
#include <string>

class CommanderSeat;
class Match;
class MatchScreen;
class MatchStats;
class ReplayPlayer;
class ReplayReader;
class ReplayRecorder;

// The screen holder between the window and the match. There is one screen,
// the match (state 1), and one match for the whole run. The match may be
// recorded as it is played, or played from a recording.
class MenuSystem : public sf::Drawable {
public:
	static constexpr int32_t matchScreen = 1;

	// Loads the match from the seed and builds its screen. When the data set
	// cannot make a match, holds neither and problem() says why.
	explicit MenuSystem(uint32_t seed);
	virtual ~MenuSystem();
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

public:
	int32_t state = matchScreen;
	std::unique_ptr<Match> match;
	// The match's record: it hears first what the screen or the replay
	// gives and makes, and passes it on to the seat or the recorder. It goes
	// after everything that points at it, and before the match it reads.
	std::unique_ptr<MatchStats> stats;
	std::unique_ptr<MatchScreen> screen;
	// Declared after the match and the screen, so they go first: the
	// recorder's last lines read the match.
	std::unique_ptr<ReplayRecorder> recorder;
	std::unique_ptr<ReplayReader> replayReader;
	std::unique_ptr<ReplayPlayer> replayPlayer;
	// After the recorder, so it goes first: it hands the recorder what it
	// hears.
	std::unique_ptr<CommanderSeat> seat;

private:
	std::string loadProblem;
};
