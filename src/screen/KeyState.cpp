/*
 * Points the two replaceable readers at the real keyboard and at a clock that starts with its
 * first reading.
 */
#include "screen/KeyState.h"

#include <SFML/System/Clock.hpp>

namespace {
	sf::Time sinceStart()
	{
		static const sf::Clock clock;
		return clock.getElapsedTime();
	}
}

KeyStateReader keyIsPressed = &sf::Keyboard::isKeyPressed;
KeyTimeReader keyPressTime = &sinceStart;
