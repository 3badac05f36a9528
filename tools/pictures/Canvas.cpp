/*
 * Paints rectangles, images and text into an off-screen SFML render texture and hands the result
 * back as an sf::Image. Rectangles all end up in gradient: fill calls it with one colour twice,
 * and frame and bevel are built from fills. Text is measured and drawn from the same makeText
 * settings, so measured widths match painted ones. Drawing calls take effect in order, later ones
 * over earlier ones, and finish comes after them.
 */
#include "Canvas.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
	// Decodes the bytes as UTF-8 explicitly, since sf::String built straight from a std::string
	// would read them by the current locale.
	sf::Text makeText(const sf::Font &font, const std::string &utf8, unsigned size, sf::Color colour, bool bold)
	{
		sf::Text text(sf::String::fromUtf8(utf8.begin(), utf8.end()), font, size);
		text.setFillColor(colour);
		if(bold)
			text.setStyle(sf::Text::Bold);
		return text;
	}
}

// The font is kept by reference, so it must outlive the canvas.
Canvas::Canvas(unsigned width, unsigned height, const sf::Font &font)
	: font(font)
{
	if(!target.create(width, height))
		throw std::runtime_error("cannot make an off-screen picture of that size");
	target.clear(sf::Color::Transparent);
}

void Canvas::fill(const sf::IntRect &area, sf::Color colour)
{
	gradient(area, colour, colour);
}

void Canvas::gradient(const sf::IntRect &area, sf::Color top, sf::Color bottom)
{
	const float left = static_cast<float>(area.left), right = static_cast<float>(area.left + area.width);
	const float upper = static_cast<float>(area.top), lower = static_cast<float>(area.top + area.height);
	sf::VertexArray quad(sf::Quads, 4);
	quad[0] = sf::Vertex(sf::Vector2f(left, upper), top);
	quad[1] = sf::Vertex(sf::Vector2f(right, upper), top);
	quad[2] = sf::Vertex(sf::Vector2f(right, lower), bottom);
	quad[3] = sf::Vertex(sf::Vector2f(left, lower), bottom);
	target.draw(quad);
}

// The side strips leave out the corners, so a see-through colour is not laid there twice: a 10 by
// 10 area with thickness 2 gets sides 6 high.
void Canvas::frame(const sf::IntRect &area, sf::Color colour, int thickness)
{
	const int l = area.left, t = area.top, w = area.width, h = area.height;
	fill(sf::IntRect(l, t, w, thickness), colour);
	fill(sf::IntRect(l, t + h - thickness, w, thickness), colour);
	fill(sf::IntRect(l, t + thickness, thickness, h - 2 * thickness), colour);
	fill(sf::IntRect(l + w - thickness, t + thickness, thickness, h - 2 * thickness), colour);
}

void Canvas::bevel(const sf::IntRect &area, sf::Color faceTop, sf::Color faceBottom, sf::Color rim, bool sunken)
{
	const int l = area.left, t = area.top, w = area.width, h = area.height;
	sf::Color light = blend(faceTop, sf::Color::White, 0.55f);
	sf::Color dark = blend(faceBottom, sf::Color::Black, 0.35f);
	if(sunken)
		std::swap(light, dark);
	frame(area, rim);
	gradient(sf::IntRect(l + 1, t + 1, w - 2, h - 2), faceTop, faceBottom);
	// Light and dark edges lie one pixel inside the rim without overlapping. In a 10 by 10 area at
	// 0, 0 the light covers row 1 and column 1, the dark row 8 from x 2 and column 8 from y 2 to
	// 7.
	fill(sf::IntRect(l + 1, t + 1, w - 2, 1), light);
	fill(sf::IntRect(l + 1, t + 2, 1, h - 3), light);
	fill(sf::IntRect(l + 2, t + h - 2, w - 3, 1), dark);
	fill(sf::IntRect(l + w - 2, t + 2, 1, h - 4), dark);
}

void Canvas::picture(const sf::Image &image, int left, int top)
{
	// A sprite only points at its texture, so the texture has to live until the draw below.
	sf::Texture texture;
	texture.loadFromImage(image);
	sf::Sprite sprite(texture);
	sprite.setPosition(static_cast<float>(left), static_cast<float>(top));
	target.draw(sprite);
}

float Canvas::capHeight(unsigned size, bool bold) const
{
	// Glyph bounds are measured from the baseline with y growing downwards, so the top of an H is
	// negative.
	return -font.getGlyph('H', size, bold).bounds.top;
}

float Canvas::textWidth(const std::string &utf8, unsigned size, bool bold) const
{
	return makeText(font, utf8, size, sf::Color::Black, bold).getLocalBounds().width;
}

float Canvas::textRight(const std::string &utf8, unsigned size, bool bold) const
{
	const sf::FloatRect bounds = makeText(font, utf8, size, sf::Color::Black, bold).getLocalBounds();
	return bounds.left + bounds.width;
}

void Canvas::textAt(const std::string &utf8, float x, float y, unsigned size, sf::Color colour)
{
	sf::Text text = makeText(font, utf8, size, colour, false);
	text.setPosition(x, y);
	target.draw(text);
}

// Breaks at spaces only, so a word wider than the width gets a line to itself and sticks out.
// Empty text paints nothing and returns top unchanged.
float Canvas::paragraph(const std::string &utf8, float x, float top, float width, unsigned size, sf::Color colour,
	float lineHeight, bool bold)
{
	std::string line;
	size_t start = 0;
	while(start <= utf8.size())
	{
		size_t end = utf8.find(' ', start);
		if(end == std::string::npos)
			end = utf8.size();
		const std::string word = utf8.substr(start, end - start);
		const std::string longer = line.empty() ? word : line + " " + word;
		if(!line.empty() && textWidth(longer, size, bold) > width)
		{
			text(line, x, top, size, colour, Align::Left, bold);
			top += lineHeight;
			line = word;
		}
		else
			line = longer;
		start = end + 1;
	}
	if(!line.empty())
	{
		text(line, x, top, size, colour, Align::Left, bold);
		top += lineHeight;
	}
	return top;
}

float Canvas::text(const std::string &utf8, float x, float y, unsigned size, sf::Color colour, Align align, bool bold)
{
	// sf::Text puts the baseline one character size below its position.
	return textCentredY(utf8, x, y + capHeight(size, bold) / 2.f, size, colour, align, bold);
}

float Canvas::textCentredY(const std::string &utf8, float x, float centreY, unsigned size, sf::Color colour,
	Align align, bool bold)
{
	sf::Text text = makeText(font, utf8, size, colour, bold);
	const sf::FloatRect bounds = text.getLocalBounds();
	// Taking off bounds.left puts the ink, not the text's origin, at x. Right-aligned at 100 with
	// bounds.left 1 and width 30, left is 69 and the ink runs from 70 to 100.
	float left = x - bounds.left;
	if(align == Align::Centre)
		left = x - bounds.left - bounds.width / 2.f;
	else if(align == Align::Right)
		left = x - bounds.left - bounds.width;
	const float baseline = centreY + capHeight(size, bold) / 2.f;
	// Whole pixels keep the glyphs sharp.
	text.setPosition(std::round(left), std::round(baseline - static_cast<float>(size)));
	target.draw(text);
	return bounds.width;
}

sf::Image Canvas::finish()
{
	// The texture holds the finished drawing only after display.
	target.display();
	return target.getTexture().copyToImage();
}

sf::Color shade(sf::Color colour, int amount)
{
	// Clamped before narrowing: 250 + 20 gives 255, where a bare cast would wrap to 14.
	auto channel = [amount](int value) { return static_cast<sf::Uint8>(std::clamp(value + amount, 0, 255)); };
	return sf::Color(channel(colour.r), channel(colour.g), channel(colour.b), colour.a);
}

// Mixes alpha too; t runs from 0 for a to 1 for b and is not clamped. A channel of 200 blended
// 0.35 towards 0 gives 130.
sf::Color blend(sf::Color a, sf::Color b, float t)
{
	auto channel = [t](int x, int y) { return static_cast<sf::Uint8>(std::lround(x + (y - x) * t)); };
	return sf::Color(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}
