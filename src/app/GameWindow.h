#pragma once

#include "app/SaveKeys.h"
#include "session/SaveFile.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>

#include <cstdint>
#include <memory>
#include <string>

class Game;
class Settings;
namespace sf { class Event; }

// The GameWindow owns the one window and runs the frame loop: each pass
// updates the frames-per-second title, drains the window's events, advances
// the match one step, draws it and sleeps 5 milliseconds. The loop's pacing is
// the game's speed, a simulation step a frame, but against an opponent, whose
// match keeps 60 steps a second of playing time whatever the frame rate.
class GameWindow {
public:
	GameWindow();
	~GameWindow();

	// Opens the window and builds the match from the seed. False when the
	// data set cannot make a match; the reason is then logged and printed.
	bool init(uint32_t seed);
	// Opens the window and goes on with a save that loaded, read from the
	// path.
	bool init(LoadedSave loaded, const std::string &path);
	// Runs until the window's close button is used, or a stop signal
	// arrives once stopOnSignals has been called.
	void run();
	// From now on SIGINT and SIGTERM end the loop after the pass under way,
	// as the close button does.
	static void stopOnSignals();
	// The frames-per-second bookkeeping at the start of every pass.
	void updateTitle();

	// One window event, by the game's event table: F2, F5 and F9 go to the
	// save keys, which may put another game in the window.
	void handleEvent(const sf::Event &event);
	// Holds the window at its minimum size and maps the view one unit to one
	// pixel, so a larger window shows more, never a stretched picture.
	void applyResizeRule();

	// Counts one pass; after more than half a second it measures the rate and
	// returns true, and the caller restarts the clock and sets the title.
	bool countFrame(float secondsSinceTitle);
	static std::string titleText(float framesPerSecond);
	// With the replay's speed beside the rate, when one is watched (a speed
	// of 0 is none).
	static std::string titleText(float framesPerSecond, int32_t replaySpeed);

private:
	// Opens the window, before any match is built.
	void open();

public:
	sf::RenderWindow window;
	std::unique_ptr<Game> game;
	SaveKeys saveKeys;
	// The player's settings, which M writes; null keeps none (the tests').
	Settings *settings = nullptr;
	bool closeRequested = false;
	sf::Clock frameClock;
	int32_t frameCounter = 0;
	float framesPerSecond = 0.f;
};
