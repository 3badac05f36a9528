#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

// The frames the overview puts around the player's selected pieces in one
// frame of the screen: the pieces' cells, how the board lies in the window,
// and how the frames look. The pieces' own layer may paint them; otherwise
// they are drawn right after the pieces.
struct SelectionFrames {
	std::vector<sf::Vector2i> cells;
	int zoom = 1;
	sf::Vector2f origin;
	// Whether the board stands on whole pixels, where every frame's edge
	// lies on a pixel's edge.
	bool onWholePixels = true;
	int thickness = 1;
	sf::Color colour = sf::Color::Transparent;

	// The top-left window pixel of each cell's square, for a board on whole
	// pixels.
	std::vector<sf::Vector2i> corners() const
	{
		const sf::Vector2i corner(static_cast<int>(origin.x), static_cast<int>(origin.y));
		std::vector<sf::Vector2i> found;
		found.reserve(cells.size());
		for(const sf::Vector2i &cell : cells)
			found.push_back(corner + cell * zoom);
		return found;
	}
};
