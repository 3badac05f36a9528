#pragma once

#include <SFML/System/Vector2.hpp>

// The window's current inner size in pixels. The GameWindow writes it when the
// window opens and after every resize; the board view reads it to know how
// much of the board is on screen and where the scrolling edges are.
extern sf::Vector2u windowSize;
