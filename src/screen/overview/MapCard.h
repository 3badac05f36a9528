#pragma once

#include "screen/render/FastCopy.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <array>
#include <cstdint>
#include <vector>

// A MapCard is the overview map's card drawn as one opaque picture: the card
// with its legend, the map's pixels and the marks over them are put together
// on the CPU and copied to the window in one draw. The software renderer pays
// for every draw call's setup and for every pixel it blends; one picture it
// already holds costs it far less than a card's rectangles, texts, map and
// marks painted one over the other.
//
// The picture is handed to the renderer only when it changed, and then only
// the rows that changed, to the one of two copies the last frame did not use.
class MapCard {
public:
	// The window pixels the picture covers.
	explicit MapCard(const sf::IntRect &area);

	// What lies under the map and its marks: a picture of the area's size,
	// opaque.
	void setBackground(const sf::Image &background);
	// A new picture: the background, the map's pixels (row by row, red
	// first, four bytes a pixel) at their window rectangle, which lies in the
	// area, then the marks, opaque rectangles laid out as Quads lays them
	// out, in window pixels.
	void compose(const std::vector<uint8_t> &map, const sf::IntRect &mapArea, const sf::VertexArray &marks);
	// The picture as last composed, at its place.
	void draw(sf::RenderTarget &target);

	// Whether the picture is drawn through the fast copy, rather than from
	// plain textures where that copy cannot be made.
	bool copied() const { return copiesMade == 1; }

private:
	void paintRect(sf::Vector2f topLeft, sf::Vector2f bottomRight, sf::Color colour);
	void makeCopies();
	void handOverChangedRows(int copyIndex);

private:
	sf::IntRect area;
	size_t rowBytes;
	// The background and the picture, blue first as the window stores them.
	std::vector<uint8_t> background;
	std::vector<uint8_t> picture;
	bool changed = false;
	// Two copies in turn: the software renderer waits for the frames still
	// drawing with a picture before it takes new pixels for it. -1 until
	// made, then whether the fast copies could be; each keeps what it holds,
	// to hand over only the rows that differ.
	int copiesMade = -1;
	int current = 0;
	std::array<FastCopy, 2> copies;
	std::array<std::vector<uint8_t>, 2> copiedPixels;
	std::array<sf::Texture, 2> textures;
	std::vector<uint8_t> redFirst;
};
