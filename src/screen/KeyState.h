#pragma once

#include <SFML/System/Time.hpp>
#include <SFML/Window/Keyboard.hpp>

// The live keyboard, read at the moment something needs it (scrolling, the
// Control key with a select button). Tests swap in their own answer.
using KeyStateReader = bool (*)(sf::Keyboard::Key);
extern KeyStateReader keyIsPressed;

// The time a key press arrives at, on a clock that runs from the start:
// what tells a key pressed twice in quick succession from two presses.
// Tests swap in a clock of their own.
using KeyTimeReader = sf::Time (*)();
extern KeyTimeReader keyPressTime;
