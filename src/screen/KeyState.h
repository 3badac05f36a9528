#pragma once

#include <SFML/Window/Keyboard.hpp>

// The live keyboard, read at the moment something needs it (scrolling, the
// Control key with a select button). Tests swap in their own answer.
using KeyStateReader = bool (*)(sf::Keyboard::Key);
extern KeyStateReader keyIsPressed;
