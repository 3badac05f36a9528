#pragma once

#include "app/GameOptions.h"
#include "foundation/SteadyTime.h"

#include <SFML/Window/Keyboard.hpp>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

class Game;

// The keys that keep a match or change it for another: F5 saves the match
// to the run's folder of saves (saves/ under the working directory, or under
// the player's data folder for an installed game, see GameFolders), F9
// loads the newest save there, and
// F2 starts a new match from a seed of the clock, with the options the game
// was started with; F2 must be pressed twice within two seconds, the first
// press saying so over the board, so that a stray key loses nothing. Each
// says over the board what it did, and logs it. In a network match, F2 and
// F9 do nothing while the match is the other player's too; once the other
// player left, F5 keeps the match to go on with against a commander, and
// F2 and F9 do as ever. A save that cannot be
// written, or a save refused, leaves the match on screen as it was.
class SaveKeys {
public:
	// The local time names and seeds come from; tests hand in their own.
	using LocalTime = std::time_t (*)();

	static const std::string extension;
	// The longest wait between F2's two presses.
	static constexpr float confirmSeconds = 2.f;

	// F2's two seconds are measured on the steady time source, which also
	// paces the opponent of a new or loaded match (the steady clock for
	// none, the local clock for none).
	explicit SaveKeys(const GameOptions &options = GameOptions(), SteadyTime::Source steady = nullptr,
		LocalTime local = nullptr);

	// Acts on the key when it is one of the three, on the game, which F2 and
	// F9 replace; false for any other key.
	bool handleKey(sf::Keyboard::Key key, std::unique_ptr<Game> &game);

	// F5: saves the game's match, named by the local time, the seed and the
	// step, such as saves/2026-12-15-1530-seed-1234-step-4000.velmor-save.
	// Gives the path, or nothing when it was not saved.
	std::string save(Game &game);
	// F9: the newest save of the folder, loaded in the game's place when it
	// can be trusted. False when the game stays.
	bool loadNewest(std::unique_ptr<Game> &game);
	// Loads that save in the game's place. False when it is refused.
	bool load(const std::string &path, std::unique_ptr<Game> &game);
	// F2, both presses: a new match in the game's place.
	bool newMatch(std::unique_ptr<Game> &game);
	// Records a game as the options ask: what the command line does for the
	// first match, and F2 and F9 for the next. A recording named on the
	// command line is the first match's: later ones go under replays/ with
	// names of their own, so that none is written over.
	void startRecording(Game &game, std::time_t start, bool first) const;

	// A file or a folder as the words over the board name it: its own name
	// ("saves/" for a folder), which fits the board area where an installed
	// game's whole path would not; the log has the whole path.
	static std::string shownName(const std::string &path);

	// The newest file of the folder with the extension, or nothing. Two
	// written at one moment (as far as the file system tells time) are
	// told apart by their names: a copy ("-2", "-3" ...) is newer than the
	// name it was numbered after, and a higher copy newer than a lower.
	static std::string newestSave(const std::string &folder);

private:
	GameOptions options;
	SteadyTime::Source steady;
	LocalTime local;
	// When F2 was pressed first, in microseconds, while a second press is
	// awaited.
	bool confirming = false;
	int64_t firstPress = 0;
};
