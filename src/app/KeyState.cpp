/*
 * A replaceable pointer for key reads, starting at SFML's live query.
 */
#include "app/KeyState.h"

KeyStateReader keyIsPressed = &sf::Keyboard::isKeyPressed;
