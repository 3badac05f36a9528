#pragma once

#include "screen/render/PixelLayer.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cstdint>
#include <vector>

// A MapCard is the overview map's card drawn as one opaque picture: the card
// with its legend, the map's pixels and the marks over them are put together
// on the CPU and copied to the window in one draw. The software renderer pays
// for every draw call's setup and for every pixel it blends; one picture it
// already holds costs it far less than a card's rectangles, texts, map and
// marks painted one over the other.
//
// The picture is a PixelLayer drawn from two textures in turn: it changes on
// the steps the map shows, and the renderer takes only the rows that changed.
class MapCard {
public:
	// The window pixels the picture covers.
	explicit MapCard(const sf::IntRect &area);

	// What lies under the map and its marks: a picture of the area's size,
	// opaque. Needs a graphics context, as compose does.
	void setBackground(const sf::Image &background);
	// A new picture: the background, the map's pixels (row by row, red
	// first, four bytes a pixel) at their window rectangle, which lies in the
	// area, then the marks, opaque rectangles laid out as Quads lays them
	// out, in window pixels.
	void compose(const std::vector<uint8_t> &map, const sf::IntRect &mapArea, const sf::VertexArray &marks);
	// The picture as last composed, at its place.
	void draw(sf::RenderTarget &target) const;

	// Whether the picture is drawn through the fast copy, rather than from
	// plain textures where that copy cannot be made.
	bool copied() const { return layer.copied(); }

private:
	void paintRect(sf::Vector2f topLeft, sf::Vector2f bottomRight, sf::Color colour);

private:
	sf::IntRect area;
	size_t rowBytes;
	// The background in the picture's own order.
	std::vector<uint8_t> background;
	PixelLayer layer;
};
