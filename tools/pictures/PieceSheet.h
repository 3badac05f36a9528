#pragma once

#include <SFML/Graphics/Image.hpp>

// The piece sprite sheet the game cuts its piece pictures from: for every
// zoom level a row of Black pictures and a row of White ones, each type at
// its sprite position, on a transparent background.
sf::Image paintPieceSheet();
