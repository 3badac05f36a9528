/*
 * Each builder starts from plainEvent and then fills the one union member that belongs to its
 * event type. Nothing is queued or sent: the caller gets a plain value to pass on.
 */
#pragma once

// The window events the tests hand a screen, built as the window would
// deliver them.

#include <SFML/Window/Event.hpp>

namespace test {
	inline sf::Event plainEvent(sf::Event::EventType type)
	{
		sf::Event event{};
		event.type = type;
		return event;
	}

	inline sf::Event keyPress(sf::Keyboard::Key code)
	{
		sf::Event event = plainEvent(sf::Event::KeyPressed);
		event.key.code = code;
		return event;
	}

	// The type must be MouseButtonPressed or MouseButtonReleased, since only those two make
	// event.mouseButton the valid union member.
	inline sf::Event mouseButton(sf::Event::EventType type, sf::Mouse::Button button, int x, int y)
	{
		sf::Event event = plainEvent(type);
		event.mouseButton.button = button;
		event.mouseButton.x = x;
		event.mouseButton.y = y;
		return event;
	}

	inline sf::Event mousePress(sf::Mouse::Button button, int x, int y)
	{
		return mouseButton(sf::Event::MouseButtonPressed, button, x, y);
	}

	inline sf::Event mouseRelease(sf::Mouse::Button button, int x, int y)
	{
		return mouseButton(sf::Event::MouseButtonReleased, button, x, y);
	}

	inline sf::Event mouseMove(int x, int y)
	{
		sf::Event event = plainEvent(sf::Event::MouseMoved);
		event.mouseMove.x = x;
		event.mouseMove.y = y;
		return event;
	}

	inline sf::Event mouseWheel(int delta, int x, int y)
	{
		// This event counts whole wheel steps in an int. SFML's MouseWheelScrolled is a separate
		// type with its own member, so code handling only that one won't react.
		sf::Event event = plainEvent(sf::Event::MouseWheelMoved);
		event.mouseWheel.delta = delta;
		event.mouseWheel.x = x;
		event.mouseWheel.y = y;
		return event;
	}
}
