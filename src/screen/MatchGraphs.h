#pragma once

#include "screen/FastCopy.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MatchStats;

// The MatchGraphs are the panel the player shows with G, and that shows by
// itself when a match ends, under the result: three graphs of the match's
// record against playing time (live pieces, cells covered by one side alone,
// money), White's line in white and Black's in black, the end marked in the
// banner's red. They only read the record.
//
// The rectangles (the panel, the plot boxes, the lines as pixel columns, the
// legend, the end marks) are one batch of opaque triangles and the words the
// game's texts, built again only when the record has a new sample (once a
// second of play) and then painted into one opaque picture of the panel:
// each frame copies that picture in one draw, without blending, through the
// fast copy. Under a software renderer a picture copied costs far less than
// its rectangles and words painted one over the other.
class MatchGraphs {
public:
	static const sf::Color panelColour;
	static const sf::Color boxColour;
	static const sf::Color textColour;
	static const sf::Color whiteLine;
	static const sf::Color blackLine;
	static const sf::Color endColour;

	// One graph: its title and the box its lines are drawn in.
	struct Graph {
		const char *title;
		sf::IntRect box;
	};

	void toggle() { isShown = !isShown; }
	// At the end of the match: shown, until the player hides it.
	void show() { isShown = true; }
	bool shown() const { return isShown; }

	// The panel over the board area: under the banner, or lower down, short
	// of room, under the overview's words at the end.
	static sf::IntRect area(bool underWords);
	// The three graphs' boxes inside that area.
	static std::array<Graph, 3> graphs(bool underWords);
	// "0:00", "4:05", "1:02:05": the playing time of a step, at 60 steps a
	// second.
	static std::string timeText(int32_t step);

	// The panel, when shown and the record has a sample; "plainly" draws
	// every rectangle by itself, blended: the plain way, kept to check the
	// batch against.
	void draw(sf::RenderTarget &target, const MatchStats &stats, bool underWords, const sf::Font &font,
		bool plainly) const;

	// The batch as last built, and the words.
	const sf::VertexArray &vertices() const { return batch; }
	const std::vector<sf::Text> &texts() const { return words; }

private:
	void build(const MatchStats &stats, bool underWords, const sf::Font &font) const;
	// Paints the batch and the words into the picture.
	void compose(bool underWords) const;
	void addRect(const sf::IntRect &rect, sf::Color colour) const;
	void addText(const std::string &text, const sf::Font &font, unsigned size, sf::Color colour, float x, float y,
		float alignment) const;

private:
	bool isShown = false;
	// What the batch and the words were built for.
	mutable size_t builtSamples = 0;
	mutable bool builtOver = false;
	mutable bool builtUnderWords = false;
	mutable const sf::Font *builtFont = nullptr;
	mutable sf::VertexArray batch;
	mutable std::vector<sf::IntRect> rects;
	mutable std::vector<sf::Color> rectColours;
	mutable std::vector<sf::Text> words;
	// The panel as one picture, painted again only when it was built anew.
	mutable sf::RenderTexture picture;
	mutable bool composed = false;
	// The picture read back once a change, as the fast copy draws it.
	mutable FastCopy fastCopy;
};
