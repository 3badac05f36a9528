#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <string>

// A picture being painted: flat and graded areas, frames, bevelled buttons,
// piece pictures and text in the game's font, drawn into an off-screen
// target and read back as an image at the end. Text needs a graphics
// context, so the generator runs with a display (or under a virtual one).
class Canvas {
public:
	enum class Align { Left, Centre, Right };

	Canvas(unsigned width, unsigned height, const sf::Font &font);

	void fill(const sf::IntRect &area, sf::Color colour);
	// A vertical gradient from the top row's colour to the bottom row's.
	void gradient(const sf::IntRect &area, sf::Color top, sf::Color bottom);
	// A line of the given thickness just inside the area's edge.
	void frame(const sf::IntRect &area, sf::Color colour, int thickness = 1);
	// A raised face: a dark rim, a light upper-left edge and a dark lower-right
	// edge around a graded face. Sunken swaps the two edges.
	void bevel(const sf::IntRect &area, sf::Color faceTop, sf::Color faceBottom, sf::Color rim, bool sunken = false);
	void picture(const sf::Image &image, int left, int top);

	// Text in the game's font, UTF-8. The caps of the line sit with their top
	// at y, or centred on y for centreY; x is the left end, the middle or the
	// right end by alignment. Returns the width of the text.
	float text(const std::string &utf8, float x, float y, unsigned size, sf::Color colour,
		Align align = Align::Left, bool bold = false);
	float textCentredY(const std::string &utf8, float x, float centreY, unsigned size, sf::Color colour,
		Align align = Align::Left, bool bold = false);
	// Text placed the way the game places its sf::Text labels: the position
	// is the text's origin, the baseline one character size below it.
	void textAt(const std::string &utf8, float x, float y, unsigned size, sf::Color colour);
	float textWidth(const std::string &utf8, unsigned size, bool bold = false) const;
	// How far right of its position the text's ink ends.
	float textRight(const std::string &utf8, unsigned size, bool bold = false) const;
	// Text broken into lines no wider than width, lineHeight apart, the first
	// line's caps at top. Returns where a following line would go.
	float paragraph(const std::string &utf8, float x, float top, float width, unsigned size, sf::Color colour,
		float lineHeight, bool bold = false);
	sf::Image finish();

	// The height of a capital letter at this size: lines are placed by their
	// caps, so words with and without descenders line up.
	float capHeight(unsigned size, bool bold = false) const;

private:

	sf::RenderTexture target;
	const sf::Font &font;
};

sf::Color shade(sf::Color colour, int amount);
sf::Color blend(sf::Color a, sf::Color b, float t);
