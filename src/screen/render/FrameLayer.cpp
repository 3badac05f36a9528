#include "screen/render/FrameLayer.h"


#include <algorithm>
#include <cstring>

FrameLayer::FrameLayer(const sf::IntRect &area)
	: area(area), rowBytes(static_cast<size_t>(area.width) * 4),
	layer(sf::Vector2u(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height)),
		PixelLayer::Textures::FastCopyOnly)
{
}

bool FrameLayer::usable()
{
	return layer.make() == PixelLayer::Way::FastCopy;
}

void FrameLayer::paint(const std::vector<sf::Vector2i> &corners, int side, int thickness, sf::Color colour)
{
	// While the match stands still, or the selected pieces do, the renderer
	// keeps the picture it has.
	if(!usable() || (corners == paintedCorners && side == paintedSide && thickness == paintedThickness
		&& colour == paintedColour))
		return;
	// The rows that held frames before, cleared, and those that hold them
	// now go to the renderer.
	std::vector<uint8_t> &pixels = layer.pixels();
	for(int y = framed.top; y < framed.top + framed.height; ++y)
		std::memset(&pixels[rowBytes * y + static_cast<size_t>(framed.left) * 4], 0,
			static_cast<size_t>(framed.width) * 4);
	layer.changedRows(framed.top, framed.top + framed.height);
	uint8_t pixel[4];
	layer.store(pixel, colour);
	framed = sf::IntRect();
	if(area.left == 0 && area.top == 0)
		paintFrames(pixels.data(), area.width, area.height, corners, side, thickness, pixel, framed);
	else
	{
		// The picture's own pixels count from the area's corner.
		std::vector<sf::Vector2i> shifted(corners);
		for(sf::Vector2i &corner : shifted)
			corner -= sf::Vector2i(area.left, area.top);
		paintFrames(pixels.data(), area.width, area.height, shifted, side, thickness, pixel, framed);
	}
	layer.changedRows(framed.top, framed.top + framed.height);
	paintedCorners = corners;
	paintedSide = side;
	paintedThickness = thickness;
	paintedColour = colour;
}

void FrameLayer::draw(sf::RenderTarget &target) const
{
	if(framed.width <= 0 || framed.height <= 0)
	{
		// Nothing to draw, but rows a frame left are handed over all the
		// same, so the picture never holds a frame that is gone.
		layer.handOver();
		return;
	}
	// Only the rectangle that holds frames: the renderer pays for every
	// pixel it blends, see-through or not. Each pixel is fully see-through
	// (all zero) or opaque, so adding it over what is below, less that times
	// its alpha, paints what the usual blending would, and the software
	// renderer does that blending for less.
	layer.draw(target, sf::Vector2f(static_cast<float>(area.left + framed.left),
		static_cast<float>(area.top + framed.top)), framed,
		sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha));
}

void FrameLayer::paintFrames(uint8_t *pixels, int width, int height, const std::vector<sf::Vector2i> &corners,
	int side, int thickness, const uint8_t *pixel, sf::IntRect &painted)
{
	int first = height, end = 0, firstX = width, endX = 0;
	if(painted.width > 0 && painted.height > 0)
	{
		first = painted.top;
		end = painted.top + painted.height;
		firstX = painted.left;
		endX = painted.left + painted.width;
	}
	const size_t rowBytes = static_cast<size_t>(width) * 4;
	// Cut to the picture, as the rectangles are cut to the board area.
	auto fillRow = [&](int y, int left, int right) {
		left = std::max(left, 0);
		right = std::min(right, width);
		if(y < 0 || y >= height || left >= right)
			return;
		first = std::min(first, y);
		end = std::max(end, y + 1);
		firstX = std::min(firstX, left);
		endX = std::max(endX, right);
		uint8_t *to = pixels + rowBytes * y + static_cast<size_t>(left) * 4;
		for(int x = left; x < right; ++x, to += 4)
			std::memcpy(to, pixel, 4);
	};

	// The same pixels as the four rectangles of a frame: the top and bottom
	// bands take the corners, the sides lie between them.
	const int t = thickness;
	for(const sf::Vector2i &corner : corners)
	{
		const int left = corner.x - t, right = corner.x + side + t;
		for(int y = corner.y - t; y < corner.y; ++y)
			fillRow(y, left, right);
		for(int y = corner.y; y < corner.y + side; ++y)
		{
			fillRow(y, left, corner.x);
			fillRow(y, corner.x + side, right);
		}
		for(int y = corner.y + side; y < corner.y + side + t; ++y)
			fillRow(y, left, right);
	}
	painted = first < end ? sf::IntRect(firstX, first, endX - firstX, end - first) : sf::IntRect();
}
