#pragma once

#include "screen/render/PixelLayer.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

// A FrameLayer paints the frames around many small squares into one picture
// of a window area (the board area) and draws that in one go: at the widest
// zoom the player may have thousands of pieces selected, and the software
// renderer pays far more for four thin rectangles each than for copying one
// picture. On whole pixels, with opaque frames on a see-through picture, it
// paints exactly the pixels the rectangles would.
//
// The picture is a PixelLayer of the fast copy alone, handed to the renderer
// only when the frames changed, and then only the rows that changed.
class FrameLayer {
public:
	// Paints frames of that pixel (four bytes, in the picture's own order)
	// and thickness just outside each square of that side, given by its
	// top-left pixel, into a picture of that size, cut to its edges: the
	// very pixels four rectangles a frame would cover. The rectangle painted
	// grows to hold them.
	static void paintFrames(uint8_t *pixels, int width, int height, const std::vector<sf::Vector2i> &corners,
		int side, int thickness, const uint8_t *pixel, sf::IntRect &painted);

	// A layer over that area of the window.
	explicit FrameLayer(const sf::IntRect &area);

	// Whether the layer can be drawn here: it needs the fast copy, made at
	// the first call.
	bool usable();

	// Frames of that colour and thickness just outside each square of that
	// side, given by its top-left window pixel, cut to the area: painted
	// anew when they differ from the last ones painted.
	void paint(const std::vector<sf::Vector2i> &corners, int side, int thickness, sf::Color colour);
	// The frames as last painted.
	void draw(sf::RenderTarget &target) const;

private:
	sf::IntRect area;
	size_t rowBytes;
	PixelLayer layer;
	// The rectangle of the picture that holds frames (empty when none).
	sf::IntRect framed;
	// What was painted last, to see whether anything changed.
	std::vector<sf::Vector2i> paintedCorners;
	int paintedSide = 0;
	int paintedThickness = 0;
	sf::Color paintedColour = sf::Color::Transparent;
};
