#include "screen/overview/MapCard.h"

#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <cmath>

namespace {
	// The renderer places a corner on a grid of 1/256 pixel, as graphics
	// hardware commonly does, and paints a pixel when its middle lies in
	// [left, right) across and in (top, bottom] down: the window's rows count
	// upwards for the renderer, whose rule takes the edges at the lower end
	// of each axis. Marks lie on half pixels (a map pixel is two cells) and
	// the view's frame on any fraction, so an edge may fall on a pixel's
	// middle or a hair beside one.
	long onGrid(float edge)
	{
		return std::lround((edge - .5f) * 256.f);
	}

	// The first column whose middle lies on or after the edge.
	int columnFrom(float edge)
	{
		const long grid = onGrid(edge);
		return static_cast<int>(grid >= 0 ? (grid + 255) / 256 : -(-grid / 256));
	}

	// The first row whose middle lies after the edge.
	int rowAfter(float edge)
	{
		const long grid = onGrid(edge);
		return static_cast<int>(grid >= 0 ? grid / 256 : -((-grid + 255) / 256)) + 1;
	}
}

MapCard::MapCard(const sf::IntRect &area)
	: area(area), rowBytes(static_cast<size_t>(area.width) * 4),
	background(rowBytes * area.height, 0), picture(background)
{
}

void MapCard::setBackground(const sf::Image &image)
{
	const sf::Vector2u size = image.getSize();
	if(static_cast<int>(size.x) != area.width || static_cast<int>(size.y) != area.height)
		return;
	const uint8_t *from = image.getPixelsPtr();
	for(size_t i = 0; i < background.size(); i += 4)
	{
		background[i] = from[i + 2];
		background[i + 1] = from[i + 1];
		background[i + 2] = from[i];
		background[i + 3] = from[i + 3];
	}
}

void MapCard::compose(const std::vector<uint8_t> &map, const sf::IntRect &mapArea, const sf::VertexArray &marks)
{
	picture = background;
	const size_t mapRowBytes = static_cast<size_t>(mapArea.width) * 4;
	for(int y = 0; y < mapArea.height; ++y)
	{
		const uint8_t *from = map.data() + mapRowBytes * y;
		uint8_t *to = &picture[rowBytes * (mapArea.top - area.top + y)
			+ static_cast<size_t>(mapArea.left - area.left) * 4];
		for(const uint8_t *end = from + mapRowBytes; from != end; from += 4, to += 4)
		{
			to[0] = from[2];
			to[1] = from[1];
			to[2] = from[0];
			to[3] = from[3];
		}
	}
	// Quads lays a rectangle out as two triangles, its top-left corner first
	// and its bottom-right one last.
	for(size_t k = 0; k + 5 < marks.getVertexCount(); k += 6)
		paintRect(marks[k].position, marks[k + 5].position, marks[k].color);
	changed = true;
}

void MapCard::paintRect(sf::Vector2f topLeft, sf::Vector2f bottomRight, sf::Color colour)
{
	const int left = std::max(columnFrom(topLeft.x), area.left) - area.left;
	const int right = std::min(columnFrom(bottomRight.x), area.left + area.width) - area.left;
	const int top = std::max(rowAfter(topLeft.y), area.top) - area.top;
	const int bottom = std::min(rowAfter(bottomRight.y), area.top + area.height) - area.top;
	const uint8_t pixel[4] = {colour.b, colour.g, colour.r, colour.a};
	for(int y = top; y < bottom; ++y)
	{
		uint8_t *to = &picture[rowBytes * y + static_cast<size_t>(left) * 4];
		for(int x = left; x < right; ++x, to += 4)
			std::copy(pixel, pixel + 4, to);
	}
}

void MapCard::draw(sf::RenderTarget &target)
{
	if(copiesMade < 0)
		makeCopies();
	if(changed)
	{
		changed = false;
		current = 1 - current;
		if(copiesMade == 1)
			handOverChangedRows(current);
		else
		{
			redFirst = picture;
			for(size_t i = 0; i < redFirst.size(); i += 4)
				std::swap(redFirst[i], redFirst[i + 2]);
			textures[current].update(redFirst.data());
		}
	}

	// Opaque: copied, not blended.
	const bool fast = copiesMade == 1;
	sf::Sprite card(fast ? copies[current].texture() : textures[current]);
	card.setPosition(static_cast<float>(area.left), static_cast<float>(area.top));
	target.draw(card, fast ? copies[current].states(sf::BlendNone) : sf::RenderStates(sf::BlendNone));
}

void MapCard::makeCopies()
{
	// Made empty: the first picture then differs in every row and is handed
	// over whole.
	const std::vector<uint8_t> empty(picture.size(), 0);
	copiesMade = 1;
	for(size_t k = 0; k < copies.size(); ++k)
	{
		copiesMade = copiesMade && copies[k].load(area.width, area.height, empty.data());
		copiedPixels[k] = empty;
	}
	if(copiesMade == 0)
		for(sf::Texture &texture : textures)
			texture.create(area.width, area.height);
}

void MapCard::handOverChangedRows(int copyIndex)
{
	// The usual upload makes the renderer draw all the frame so far before
	// it goes on; the fast copy takes the rows that differ from what it
	// holds without that: a moving piece's row or two, a mark's rows.
	std::vector<uint8_t> &held = copiedPixels[copyIndex];
	auto same = [&](int row) {
		const uint8_t *now = picture.data() + rowBytes * row;
		return std::equal(now, now + rowBytes, held.data() + rowBytes * row);
	};
	int first = 0, end = area.height;
	while(first < end && same(first))
		++first;
	while(end > first && same(end - 1))
		--end;
	if(first == end)
		return;
	const size_t from = rowBytes * first, to = rowBytes * end;
	std::copy(picture.begin() + from, picture.begin() + to, held.begin() + from);
	copies[copyIndex].updateRowsInWindowOrder(static_cast<unsigned>(first), static_cast<unsigned>(end - first),
		picture.data() + from);
}
