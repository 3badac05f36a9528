#include "foundation/PausableClock.h"

#include <SFML/System/Clock.hpp>

namespace {
	sf::Time steadyNow()
	{
		static const sf::Clock sinceStart;
		return sinceStart.getElapsedTime();
	}
}

PausableClock::PausableClock(TimeSource source)
	: clock(source)
{
}

void PausableClock::pause()
{
	if(paused)
		return;
	paused = true;
	// Banked in float seconds, the precision the clock text is built from.
	banked += sf::seconds(clock.getElapsedTime().asSeconds());
}

void PausableClock::resume()
{
	if(!paused)
		return;
	paused = false;
	// What ran on while paused is thrown away.
	clock.restart();
}

void PausableClock::bank(sf::Time played)
{
	banked += played;
}

sf::Time PausableClock::elapsed() const
{
	if(paused)
		return banked;
	return sf::seconds(clock.getElapsedTime().asSeconds() + banked.asSeconds());
}

PausableClock::RunningClock::RunningClock(TimeSource source)
	: now(source ? source : &steadyNow), start(now())
{
}

sf::Time PausableClock::RunningClock::getElapsedTime() const
{
	return now() - start;
}

void PausableClock::RunningClock::restart()
{
	start = now();
}
