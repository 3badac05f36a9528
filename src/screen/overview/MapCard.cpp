#include "screen/overview/MapCard.h"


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
	: area(area), rowBytes(static_cast<size_t>(area.width) * 4), background(rowBytes * area.height, 0),
	layer(sf::Vector2u(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height)),
		PixelLayer::Textures::FastCopyOrPlain, 2)
{
}

void MapCard::setBackground(const sf::Image &image)
{
	const sf::Vector2u size = image.getSize();
	if(static_cast<int>(size.x) != area.width || static_cast<int>(size.y) != area.height)
		return;
	layer.make();
	const PixelLayer::Order at = layer.order();
	const uint8_t *from = image.getPixelsPtr();
	for(size_t i = 0; i < background.size(); i += 4)
	{
		background[i + at.red] = from[i];
		background[i + at.green] = from[i + 1];
		background[i + at.blue] = from[i + 2];
		background[i + at.alpha] = from[i + 3];
	}
}

void MapCard::compose(const std::vector<uint8_t> &map, const sf::IntRect &mapArea, const sf::VertexArray &marks)
{
	if(layer.make() == PixelLayer::Way::None)
		return;
	const PixelLayer::Order at = layer.order();
	std::vector<uint8_t> &picture = layer.pixels();
	picture = background;
	const size_t mapRowBytes = static_cast<size_t>(mapArea.width) * 4;
	for(int y = 0; y < mapArea.height; ++y)
	{
		const uint8_t *from = map.data() + mapRowBytes * y;
		uint8_t *to = &picture[rowBytes * (mapArea.top - area.top + y)
			+ static_cast<size_t>(mapArea.left - area.left) * 4];
		for(const uint8_t *end = from + mapRowBytes; from != end; from += 4, to += 4)
		{
			to[at.red] = from[0];
			to[at.green] = from[1];
			to[at.blue] = from[2];
			to[at.alpha] = from[3];
		}
	}
	// Quads lays a rectangle out as two triangles, its top-left corner first
	// and its bottom-right one last.
	for(size_t k = 0; k + 5 < marks.getVertexCount(); k += 6)
		paintRect(marks[k].position, marks[k + 5].position, marks[k].color);
	layer.changedSomewhere();
}

void MapCard::paintRect(sf::Vector2f topLeft, sf::Vector2f bottomRight, sf::Color colour)
{
	const int left = std::max(columnFrom(topLeft.x), area.left) - area.left;
	const int right = std::min(columnFrom(bottomRight.x), area.left + area.width) - area.left;
	const int top = std::max(rowAfter(topLeft.y), area.top) - area.top;
	const int bottom = std::min(rowAfter(bottomRight.y), area.top + area.height) - area.top;
	uint8_t pixel[4];
	layer.store(pixel, colour);
	std::vector<uint8_t> &picture = layer.pixels();
	for(int y = top; y < bottom; ++y)
	{
		uint8_t *to = &picture[rowBytes * y + static_cast<size_t>(left) * 4];
		for(int x = left; x < right; ++x, to += 4)
			std::copy(pixel, pixel + 4, to);
	}
}

void MapCard::draw(sf::RenderTarget &target) const
{
	// Opaque: copied, not blended.
	layer.draw(target, sf::Vector2f(static_cast<float>(area.left), static_cast<float>(area.top)),
		sf::IntRect(0, 0, area.width, area.height), sf::BlendNone);
}
