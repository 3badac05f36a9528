#include "screen/render/FrameLayer.h"

#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <cstring>

FrameLayer::FrameLayer(const sf::IntRect &area)
	: area(area), rowBytes(static_cast<size_t>(area.width) * 4)
{
}

bool FrameLayer::usable()
{
	if(copyMade < 0)
	{
		pixels.assign(rowBytes * area.height, 0);
		copyMade = copy.load(area.width, area.height, pixels.data());
	}
	return copyMade == 1;
}

void FrameLayer::draw(sf::RenderTarget &target, const std::vector<sf::Vector2i> &corners, int side, int thickness,
	sf::Color colour)
{
	if(!usable())
		return;
	// While the match stands still, or the selected pieces do, the renderer
	// keeps the picture it has.
	if(corners != paintedCorners || side != paintedSide || thickness != paintedThickness
		|| colour != paintedColour)
	{
		const int oldFirst = firstRow, oldEnd = endRow;
		paint(corners, side, thickness, colour);
		// The rows that held frames before or hold them now.
		int top = firstRow, bottom = endRow;
		if(oldFirst < oldEnd)
		{
			top = firstRow < endRow ? std::min(top, oldFirst) : oldFirst;
			bottom = std::max(bottom, oldEnd);
		}
		if(top < bottom)
			copy.updateRowsInWindowOrder(static_cast<unsigned>(top), static_cast<unsigned>(bottom - top),
				&pixels[rowBytes * top]);
		paintedCorners = corners;
		paintedSide = side;
		paintedThickness = thickness;
		paintedColour = colour;
	}
	if(firstRow >= endRow)
		return;

	// Only the rectangle that holds frames: the renderer pays for every
	// pixel it blends, see-through or not. Each pixel is fully see-through
	// (all zero) or opaque, so adding it over what is below, less that times
	// its alpha, paints what the usual blending would, and the software
	// renderer does that blending for less.
	sf::Sprite layer(copy.texture(), sf::IntRect(firstColumn, firstRow, endColumn - firstColumn, endRow - firstRow));
	layer.setPosition(static_cast<float>(area.left + firstColumn), static_cast<float>(area.top + firstRow));
	target.draw(layer, copy.states(sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha)));
}

void FrameLayer::paint(const std::vector<sf::Vector2i> &corners, int side, int thickness, sf::Color colour)
{
	for(int y = firstRow; y < endRow; ++y)
		std::memset(&pixels[rowBytes * y + static_cast<size_t>(firstColumn) * 4], 0,
			static_cast<size_t>(endColumn - firstColumn) * 4);
	const uint8_t pixel[4] = {colour.b, colour.g, colour.r, colour.a};
	sf::IntRect painted;
	if(area.left == 0 && area.top == 0)
		paintFrames(pixels.data(), area.width, area.height, corners, side, thickness, pixel, painted);
	else
	{
		// The picture's own pixels count from the area's corner.
		std::vector<sf::Vector2i> shifted(corners);
		for(sf::Vector2i &corner : shifted)
			corner -= sf::Vector2i(area.left, area.top);
		paintFrames(pixels.data(), area.width, area.height, shifted, side, thickness, pixel, painted);
	}
	firstRow = painted.top;
	endRow = painted.top + painted.height;
	firstColumn = painted.left;
	endColumn = painted.left + painted.width;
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
