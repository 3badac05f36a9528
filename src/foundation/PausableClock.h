#pragma once

#include <SFML/System/Time.hpp>

// The match clock: playing time with the paused stretches left out. It runs
// from its construction; pause banks what the running part showed, resume
// starts the running part again from zero.
//
// The running part reads a time source, the library's steady clock unless a
// test hands in one of its own.
class PausableClock {
public:
	using TimeSource = sf::Time (*)();

	explicit PausableClock(TimeSource source = nullptr);

	void pause();
	void resume();
	// Adds time played before this clock began: a saved match's.
	void bank(sf::Time played);
	sf::Time elapsed() const;
	bool isPaused() const { return paused; }

private:
	// A clock that counts from its start or its last restart, like the
	// library's, on the time source it was given.
	class RunningClock {
	public:
		explicit RunningClock(TimeSource source);
		sf::Time getElapsedTime() const;
		void restart();

	private:
		TimeSource now;
		sf::Time start;
	};

private:
	RunningClock clock;
	bool paused = false;
	sf::Time banked;
};
