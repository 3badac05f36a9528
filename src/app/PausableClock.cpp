/*
 * Elapsed time is the banked time of finished runs plus the run under way, so pauses don't count:
 * 3 seconds run, 10 paused and 2 run give 5.
 */
#include "app/PausableClock.h"

#include <SFML/System/Clock.hpp>

namespace {
	sf::Time steadyNow()
	{
		static const sf::Clock sinceStart;
		return sinceStart.getElapsedTime();
	}
}

PausableClock::PausableClock(TimeSource source)
	: now(source ? source : &steadyNow), started(now())
{
}

void PausableClock::pause()
{
	if(paused)
		return;
	paused = true;
	// Banked in float seconds, the precision the clock text is built from.
	banked += sf::seconds(running().asSeconds());
}

void PausableClock::resume()
{
	if(!paused)
		return;
	paused = false;
	// The earlier run is already banked, so counting starts afresh.
	started = now();
}

sf::Time PausableClock::elapsed() const
{
	if(paused)
		return banked;
	return sf::seconds(running().asSeconds() + banked.asSeconds());
}

sf::Time PausableClock::running() const
{
	return now() - started;
}
