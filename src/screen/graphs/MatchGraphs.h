#pragma once

#include "screen/render/PixelLayer.h"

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
// game's texts, built again with the frame only when the record has a new
// sample (once a second of play) and then painted into one opaque picture of
// the panel, a PixelLayer: each frame copies that picture in one draw,
// without blending, through the fast copy. Under a software renderer a
// picture copied costs far less than its rectangles and words painted one
// over the other.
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

	MatchGraphs();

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

	// Prepares the frame's panel from the record: built again, and painted
	// into its picture, when the record has a new sample. False, and nothing
	// to draw, while hidden or before the record's first sample. Needs a
	// graphics context: the picture is painted the usual way.
	bool prepare(const MatchStats &stats, bool underWords, const sf::Font &font);
	// The panel as prepared; "plainly" draws every rectangle by itself,
	// blended: the plain way, kept to check the batch against.
	void draw(sf::RenderTarget &target, bool plainly) const;

	// The batch as last built, and the words.
	const sf::VertexArray &vertices() const { return batch; }
	const std::vector<sf::Text> &texts() const { return words; }

private:
	void build(const MatchStats &stats, bool underWords, const sf::Font &font);
	// Paints the batch and the words into the picture.
	void compose(bool underWords);
	void addRect(const sf::IntRect &rect, sf::Color colour);
	void addText(const std::string &text, const sf::Font &font, unsigned size, sf::Color colour, float x, float y,
		float alignment);

private:
	bool isShown = false;
	// What the batch and the words were built for.
	size_t builtSamples = 0;
	bool builtOver = false;
	bool builtUnderWords = false;
	const sf::Font *builtFont = nullptr;
	sf::VertexArray batch;
	std::vector<sf::IntRect> rects;
	std::vector<sf::Color> rectColours;
	std::vector<sf::Text> words;
	// The panel as one picture, painted again only when it was built anew:
	// painted the usual way into the canvas and read back into a layer of
	// the taller panel's size, the shorter one in its top rows.
	sf::RenderTexture canvas;
	PixelLayer picture;
	bool composed = false;
};
