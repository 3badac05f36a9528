/*
 * Holds the shared window size, 1024 x 768 until written.
 */
#include "screen/WindowSize.h"

sf::Vector2u windowSize(1024, 768);
