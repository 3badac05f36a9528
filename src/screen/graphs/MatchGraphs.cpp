#include "screen/graphs/MatchGraphs.h"

#include "match/Match.h"
#include "match/PlayingTime.h"
#include "match/MatchStats.h"
#include "screen/graphs/GraphLine.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>

const sf::Color MatchGraphs::panelColour(72, 78, 90);
const sf::Color MatchGraphs::boxColour(136, 142, 154);
const sf::Color MatchGraphs::textColour(240, 240, 240);
const sf::Color MatchGraphs::whiteLine(255, 255, 255);
const sf::Color MatchGraphs::blackLine(0, 0, 0);
// The banner's red.
const sf::Color MatchGraphs::endColour(255, 0, 0);

namespace {
	const int32_t stepsPerSecond = PlayingTime::stepsPerSecond;
	const int padding = 10;
	// Three graphs and the gaps between them across the panel's 800 pixels.
	const int sidePadding = 16;
	const int headerHeight = 22;
	const int titleHeight = 20;
	const int labelHeight = 16;
	const int graphWidth = 244;
	const int graphGap = 18;
	// Room at each box's left for its values.
	const int valueColumn = 40;
	const unsigned headerSize = 15;
	const unsigned titleSize = 14;
	const unsigned labelSize = 13;

	// What each graph shows of a side's tally.
	int64_t liveValue(const SideTally &tally)
	{
		return tally.live();
	}

	int64_t cellsValue(const SideTally &tally)
	{
		return tally.cells;
	}

	int64_t moneyValue(const SideTally &tally)
	{
		return tally.money;
	}

	using Value = int64_t (*)(const SideTally &);
	const Value values[] = {liveValue, cellsValue, moneyValue};

	// Digits in groups of three: cells run to six figures.
	std::string grouped(int64_t value)
	{
		std::string digits = std::to_string(value);
		for(int at = static_cast<int>(digits.size()) - 3; at > 0 && digits[at - 1] != '-'; at -= 3)
			digits.insert(static_cast<size_t>(at), ",");
		return digits;
	}
}

sf::IntRect MatchGraphs::area(bool underWords)
{
	// Across the foot of the board area (800 x 560), so that the board and
	// the pieces under it need not be drawn; the banner's letters end near
	// row 330, the overview's words under it near row 415.
	return underWords ? sf::IntRect(0, 420, 800, 140) : sf::IntRect(0, 340, 800, 220);
}

std::array<MatchGraphs::Graph, 3> MatchGraphs::graphs(bool underWords)
{
	const sf::IntRect panel = area(underWords);
	const int boxTop = panel.top + padding + headerHeight + titleHeight;
	const int boxBottom = panel.top + panel.height - padding - labelHeight;
	const char *const titles[] = {"Live pieces", "Cells covered", "Money"};
	std::array<Graph, 3> laid;
	for(int k = 0; k < 3; ++k)
	{
		const int left = panel.left + sidePadding + k * (graphWidth + graphGap);
		laid[static_cast<size_t>(k)] = Graph{titles[k],
			sf::IntRect(left + valueColumn, boxTop, graphWidth - valueColumn, boxBottom - boxTop)};
	}
	return laid;
}

std::string MatchGraphs::timeText(int32_t step)
{
	const int32_t seconds = step / stepsPerSecond;
	const int32_t hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
	std::string text = hours ? std::to_string(hours) + ":" + (minutes < 10 ? "0" : "") : "";
	return text + std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

MatchGraphs::MatchGraphs()
	: picture(sf::Vector2u(static_cast<unsigned>(area(false).width), static_cast<unsigned>(area(false).height)),
		PixelLayer::Textures::FastCopyOrPlain)
{
}

bool MatchGraphs::prepare(const MatchStats &stats, bool underWords, const sf::Font &font)
{
	if(!isShown || stats.samples().empty())
		return false;
	if(stats.samples().size() != builtSamples || underWords != builtUnderWords || &font != builtFont
		|| stats.match().over() != builtOver || batch.getVertexCount() == 0)
	{
		build(stats, underWords, font);
		compose(underWords);
	}
	return true;
}

void MatchGraphs::draw(sf::RenderTarget &target, bool plainly) const
{
	const sf::IntRect panel = area(builtUnderWords);
	if(!plainly && composed)
	{
		// The picture is opaque: copied, not blended, through the fast copy
		// where there is one.
		picture.draw(target, sf::Vector2f(static_cast<float>(panel.left), static_cast<float>(panel.top)),
			sf::IntRect(0, 0, panel.width, panel.height), sf::BlendNone);
		return;
	}
	if(plainly)
		for(size_t k = 0; k < rects.size(); ++k)
		{
			sf::RectangleShape shape(sf::Vector2f(static_cast<float>(rects[k].width),
				static_cast<float>(rects[k].height)));
			shape.setPosition(static_cast<float>(rects[k].left), static_cast<float>(rects[k].top));
			shape.setFillColor(rectColours[k]);
			target.draw(shape, sf::RenderStates::Default);
		}
	else
		// Every rectangle is opaque: blending would only copy it, at a cost.
		target.draw(batch, sf::RenderStates(sf::BlendNone));
	for(const sf::Text &text : words)
		target.draw(text, sf::RenderStates::Default);
}

void MatchGraphs::compose(bool underWords)
{
	const sf::IntRect panel = area(underWords);
	const sf::Vector2u size(static_cast<unsigned>(panel.width), static_cast<unsigned>(panel.height));
	composed = false;
	// Without a picture to draw into, the panel is drawn as it is built.
	if((canvas.getSize() != size && !canvas.create(size.x, size.y)) || picture.make() == PixelLayer::Way::None)
		return;
	canvas.setView(sf::View(sf::FloatRect(panel)));
	canvas.clear(panelColour);
	canvas.draw(batch, sf::RenderStates(sf::BlendNone));
	for(const sf::Text &text : words)
		canvas.draw(text, sf::RenderStates::Default);
	canvas.display();
	composed = true;

	// Read back once a change into the picture's own order.
	const sf::Image pixels = canvas.getTexture().copyToImage();
	const uint8_t *from = pixels.getPixelsPtr();
	const PixelLayer::Order at = picture.order();
	uint8_t *to = picture.pixels().data();
	for(size_t i = 0, count = static_cast<size_t>(size.x) * size.y; i < count; ++i, from += 4, to += 4)
	{
		to[at.red] = from[0];
		to[at.green] = from[1];
		to[at.blue] = from[2];
		to[at.alpha] = from[3];
	}
	picture.changedRows(0, panel.height);
}

void MatchGraphs::addRect(const sf::IntRect &rect, sf::Color colour)
{
	if(rect.width <= 0 || rect.height <= 0)
		return;
	rects.push_back(rect);
	rectColours.push_back(colour);
	const float left = static_cast<float>(rect.left), top = static_cast<float>(rect.top);
	const float right = left + rect.width, bottom = top + rect.height;
	batch.append(sf::Vertex(sf::Vector2f(left, top), colour));
	batch.append(sf::Vertex(sf::Vector2f(left, bottom), colour));
	batch.append(sf::Vertex(sf::Vector2f(right, top), colour));
	batch.append(sf::Vertex(sf::Vector2f(right, top), colour));
	batch.append(sf::Vertex(sf::Vector2f(left, bottom), colour));
	batch.append(sf::Vertex(sf::Vector2f(right, bottom), colour));
}

void MatchGraphs::addText(const std::string &text, const sf::Font &font, unsigned size, sf::Color colour, float x,
	float y, float alignment)
{
	// Placed on whole pixels by the letters' own bounds: alignment 0 puts
	// the left edge at x, 1 the right edge, 0.5 the middle.
	sf::Text word(text, font, size);
	word.setFillColor(colour);
	const sf::FloatRect bounds = word.getLocalBounds();
	word.setPosition(std::round(x - bounds.left - alignment * bounds.width), std::round(y));
	words.push_back(word);
}

void MatchGraphs::build(const MatchStats &stats, bool underWords, const sf::Font &font)
{
	builtSamples = stats.samples().size();
	builtOver = stats.match().over();
	builtUnderWords = underWords;
	builtFont = &font;
	batch.clear();
	batch.setPrimitiveType(sf::Triangles);
	rects.clear();
	rectColours.clear();
	words.clear();

	const std::vector<StatsSample> &samples = stats.samples();
	// Time runs from where the record starts: step 0, or the step of a save
	// made before records were kept, of which nothing earlier is known.
	const int32_t firstStep = samples.front().step;
	const int32_t lastStep = samples.back().step;
	const bool over = stats.match().over();
	const sf::IntRect panel = area(underWords);
	addRect(panel, panelColour);

	// The heading and the legend, one swatch a side.
	const float headerTop = static_cast<float>(panel.top + padding);
	addText("Match graphs", font, headerSize, textColour, static_cast<float>(panel.left + sidePadding), headerTop,
		0.f);
	const int legendRight = panel.left + panel.width - sidePadding;
	const struct {
		const char *name;
		sf::Color colour;
		int right;
	} legend[] = {{"White", whiteLine, legendRight - 84}, {"Black", blackLine, legendRight}};
	for(const auto &side : legend)
	{
		addText(side.name, font, labelSize, textColour, static_cast<float>(side.right), headerTop + 1.f, 1.f);
		addRect(sf::IntRect(side.right - 68, panel.top + padding + 8, 20, 3), side.colour);
	}

	for(size_t g = 0; g < 3; ++g)
	{
		const Graph graph = graphs(underWords)[g];
		const sf::IntRect &box = graph.box;
		addRect(box, boxColour);
		const float left = static_cast<float>(box.left - valueColumn);
		addText(graph.title, font, titleSize, textColour, left, static_cast<float>(box.top - titleHeight), 0.f);

		// Both sides share the scale, from 0 to the highest value either had.
		std::array<std::vector<GraphLine::Point>, 2> lines;
		int64_t top = 1;
		for(const StatsSample &sample : samples)
			for(size_t side = 0; side < 2; ++side)
			{
				const int64_t value = values[g](sample.sides[side]);
				lines[side].push_back(GraphLine::Point{sample.step, value});
				top = std::max(top, value);
			}
		const float valueRight = static_cast<float>(box.left - 4);
		addText(grouped(top), font, labelSize, textColour, valueRight, static_cast<float>(box.top - 2), 1.f);
		addText("0", font, labelSize, textColour, valueRight, static_cast<float>(box.top + box.height - 14), 1.f);

		// Black's line over White's where they meet.
		const sf::Color colours[] = {whiteLine, blackLine};
		for(size_t side = 0; side < 2; ++side)
			for(const sf::IntRect &column : GraphLine::columns(lines[side], box, lastStep, top, firstStep))
				addRect(column, colours[side]);

		// Time runs from the first sample to the last: at the end, the
		// step the match ended, marked at the box's right edge.
		const float labelTop = static_cast<float>(box.top + box.height + 1);
		addText(timeText(firstStep), font, labelSize, textColour, static_cast<float>(box.left), labelTop, 0.f);
		const float right = static_cast<float>(box.left + box.width);
		if(over)
		{
			addRect(sf::IntRect(box.left + box.width - 2, box.top, 2, box.height), endColour);
			addText("End " + timeText(lastStep), font, labelSize, textColour, right, labelTop, 1.f);
		}
		else
			addText(timeText(lastStep), font, labelSize, textColour, right, labelTop, 1.f);
	}
}
