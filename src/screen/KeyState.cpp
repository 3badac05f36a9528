#include "screen/KeyState.h"

KeyStateReader keyIsPressed = &sf::Keyboard::isKeyPressed;
