/*
 * Holds the texts, labels, Buttons and pictures of the side panel and draws them in layers over
 * the board. The constructor places everything; later calls only change strings, colours and the
 * panel half shown, and drawing reads what they left. A Button's fill colour doubles as its hover
 * state: hovering sets it, and both the click handling and the drawing read it back.
 */
#include "screen/ControlPanel.h"

#include "foundation/Log.h"
#include "foundation/ResourcePaths.h"
#include "match/Match.h"
#include "screen/ButtonList.h"

#include <cmath>

namespace {
	const sf::Color hoverColour(0, 128, 128, 128);

	sf::Color textColourFor(Side side)
	{
		return side == Side::Black ? sf::Color::White : sf::Color::Black;
	}
}

ControlPanel::ControlPanel()
{
	if(!textFont.loadFromFile(ResourcePaths::fontFile))
	{
		Log::error("Could not load font ");
		// Without the font the error is logged and the construction goes on.
		Log::append(ResourcePaths::fontFile);
	}

	const float left = ScreenLayout::statusLeft;
	whiteCountText.setPosition(left, ScreenLayout::statusTops[0]);
	blackCountText.setPosition(left, ScreenLayout::statusTops[1]);
	money.setPosition(left, ScreenLayout::statusTops[2]);
	for(sf::Text *text : {&whiteCountText, &blackCountText, &money})
	{
		text->setFillColor(sf::Color::Black);
		// A text keeps only a pointer to its font, so textFont has to outlive the texts and stay
		// at its address.
		text->setFont(textFont);
		text->setCharacterSize(ScreenLayout::characterSize);
	}

	panel.load(ResourcePaths::panelImageFile);

	// The clock gets no colour here: setClock gives it the side's colour with each new time.
	clock.setPosition(left, ScreenLayout::statusTops[3]);
	clock.setFont(textFont);
	clock.setCharacterSize(ScreenLayout::characterSize);

	help.load(ResourcePaths::helpImageFile);

	for(const ButtonRecord &record : readButtonList(ResourcePaths::buttonListFile))
	{
		// The rectangle, shape and name of a Button share one index across three lists, so a
		// record has to add to all three or later Buttons would run the wrong command.
		rects.push_back(record.rect);
		sf::RectangleShape shape;
		shape.setPosition(static_cast<float>(record.rect.left), static_cast<float>(record.rect.top));
		shape.setSize(sf::Vector2f(static_cast<float>(record.rect.width), static_cast<float>(record.rect.height)));
		shape.setFillColor(sf::Color::Transparent);
		shape.setOutlineThickness(0.f);
		shapes.push_back(shape);
		names.push_back(record.name);
	}

	// Group k, from the top, belongs to chess-set entry 5 - k: the king's
	// group is at the top.
	for(int k = 0; k < ScreenLayout::labelGroups; ++k)
	{
		float top = ScreenLayout::groupTop + ScreenLayout::groupSpacing * k;
		sf::Text *lines[] = {&behaviours[k], &energies[k], &blocks[k]};
		for(int line = 0; line < 3; ++line)
		{
			lines[line]->setFont(textFont);
			lines[line]->setCharacterSize(ScreenLayout::characterSize);
			lines[line]->setPosition(ScreenLayout::labelColumn, top + ScreenLayout::lineSpacing * line);
			lines[line]->setFillColor(textColourFor(Side::White));
		}
	}
}

// The status texts flip from their present colour instead of taking the side's, so this has to be
// called once for each change of side, beginning from White, whose black the constructor sets. A
// second call for the same side would leave them out of step with the clock and the labels, which
// take the side's colour directly.
void ControlPanel::showSide(Side side)
{
	// The status texts swap between black and white, whatever they were.
	for(sf::Text *text : {&blackCountText, &whiteCountText, &money})
		text->setFillColor(text->getFillColor() == sf::Color::Black ? sf::Color::White : sf::Color::Black);
	sf::Color colour = textColourFor(side);
	clock.setFillColor(colour);
	for(int k = 0; k < ScreenLayout::labelGroups; ++k)
	{
		behaviours[k].setFillColor(colour);
		energies[k].setFillColor(colour);
		blocks[k].setFillColor(colour);
	}
	// Each side sees its own panel half.
	int half = side == Side::White ? 0 : 1;
	panel.showPart(sf::IntRect(ScreenLayout::panelHalfWidth * half, 0, ScreenLayout::panelHalfWidth,
		ScreenLayout::panelHeight));
}

void ControlPanel::refreshLabels(const Match &match, Side side)
{
	const ChessSet &chessSet = match.chessSet();
	for(int k = 0; k < ScreenLayout::labelGroups; ++k)
	{
		// A chess set with fewer entries leaves the upper groups blank: with four, k = 0 and 1
		// give entries 5 and 4, past the end, and k = 2 gives entry 3, the last. A negative
		// difference would become a huge size_t and fail the same test.
		size_t entry = static_cast<size_t>(Match::kingType - k);
		if(entry >= chessSet.size())
		{
			behaviours[k].setString("");
			energies[k].setString("");
			blocks[k].setString("");
			continue;
		}
		const TypeSettings &settings = match.settings(side, *chessSet[entry]);
		// A type may have no behaviour set; its label is then empty.
		behaviours[k].setString(settings.behaviour ? settings.behaviour->name : std::string());
		energies[k].setString(std::to_string(settings.energyRate));
		blocks[k].setString(std::to_string(settings.blockChance));
	}
}

void ControlPanel::setClock(int64_t seconds, int32_t steps, Side side)
{
	clock.setFillColor(textColourFor(side));
	int64_t t = seconds;
	// Minutes and seconds are not padded, and the steps are cut to whole thousands: 3725 seconds
	// and 12999 steps read "1:2:5 / 12K frames".
	clock.setString(std::to_string(t / 3600) + ":" + std::to_string((t / 60) % 60) + ":"
		+ std::to_string(t % 60) + " / " + std::to_string(steps / 1000) + "K frames");
}

void ControlPanel::setMoney(Side side, int32_t amount)
{
	money.setString(std::string(side == Side::White ? "White " : "Black ") + "money: " + std::to_string(amount));
}

void ControlPanel::setCounts(int32_t white, int32_t black)
{
	whiteCountText.setString("White pieces: " + std::to_string(white));
	blackCountText.setString("Black pieces: " + std::to_string(black));
}

void ControlPanel::showResult(MatchResult outcome)
{
	result.setString(::resultText(outcome));
	// Centred on the middle of the board area.
	result.setPosition(ScreenLayout::boardAreaWidth / 2.f, ScreenLayout::boardAreaHeight / 2.f);
	result.setCharacterSize(80);
	result.setFont(textFont);
	result.setFillColor(sf::Color::Red);
	// Measured only after the string, size and font are set, since these decide the bounds. Just
	// the width and height are used, so the position set above does not matter.
	sf::FloatRect bounds = result.getGlobalBounds();
	result.setOrigin(bounds.width / 2.f, bounds.height / 2.f);
}

// An empty text takes the notice away, as drawing skips an empty one.
void ControlPanel::showNotice(const std::string &text)
{
	notice.setString(text);
	notice.setCharacterSize(24);
	notice.setFont(textFont);
	notice.setFillColor(sf::Color::Red);
	notice.setOutlineColor(sf::Color::Black);
	notice.setOutlineThickness(2.f);
	// Centred across the board area, near its top, clear of the banner.
	sf::FloatRect bounds = notice.getLocalBounds();
	// The glyphs need not begin at the text's own zero, so the left bound counts towards the
	// middle. Rounding keeps the origin off half pixels: left 1 and width 101 give 51.5, which
	// becomes 52.
	notice.setOrigin(std::round(bounds.left + bounds.width / 2.f), 0.f);
	notice.setPosition(ScreenLayout::boardAreaWidth / 2.f, 16.f);
}

void ControlPanel::hover(int32_t x, int32_t y)
{
	// Every Button is set anew on each call, so the one the mouse left goes back to transparent
	// and overlapping ones light up together. The right and bottom edges are outside: left 10 and
	// width 20 cover 10 to 29.
	for(size_t i = 0; i < rects.size(); ++i)
	{
		const sf::IntRect &rect = rects[i];
		// Widened: a rectangle reaching past the 32-bit range must not wrap.
		bool inside = rect.left <= x && x < int64_t(rect.left) + rect.width
			&& rect.top <= y && y < int64_t(rect.top) + rect.height;
		shapes[i].setFillColor(inside ? hoverColour : sf::Color::Transparent);
	}
}

// Answers from the colours the last hover call left, not from the mouse's present place. The names
// come in the order of the button list.
std::vector<std::string> ControlPanel::hoveredCommands() const
{
	std::vector<std::string> commands;
	for(size_t i = 0; i < shapes.size(); ++i)
		if(shapes[i].getFillColor() != sf::Color::Transparent)
			commands.push_back(names[i]);
	return commands;
}

void ControlPanel::draw(sf::RenderTarget &target, bool helpShown, bool matchOver) const
{
	drawLayers(target, helpShown, matchOver, false);
}

void ControlPanel::drawPlainly(sf::RenderTarget &target, bool helpShown, bool matchOver) const
{
	drawLayers(target, helpShown, matchOver, true);
}

// The order decides what covers what: the Buttons' tint lies over the labels, the help picture
// over all of the panel, and the result and the notice over the help. Both ways of drawing go
// through here so that their order cannot drift apart.
void ControlPanel::drawLayers(sf::RenderTarget &target, bool helpShown, bool matchOver, bool plainly) const
{
	const sf::RenderStates &states = sf::RenderStates::Default;
	if(plainly)
		panel.drawPlainly(target);
	else
		panel.draw(target);
	for(const sf::Text *text : {&blackCountText, &whiteCountText, &money, &clock})
		target.draw(*text, states);
	for(const Labels *labels : {&behaviours, &energies, &blocks})
		for(const sf::Text &label : *labels)
			target.draw(label, states);
	// A Button not hovered is a see-through rectangle without outline: it
	// leaves every pixel as it was, and the renderer would still blend each
	// one of them.
	for(const sf::RectangleShape &shape : shapes)
		if(plainly || shape.getFillColor().a != 0 || shape.getOutlineThickness() != 0.f)
			target.draw(shape, states);
	if(helpShown && plainly)
		help.drawPlainly(target);
	else if(helpShown)
		help.draw(target);
	if(matchOver)
		target.draw(result, states);
	if(!notice.getString().isEmpty())
		target.draw(notice, states);
}

// For a help picture that hides all beneath it: the panel, its texts and the Buttons are not drawn
// at all. The result has to come after the picture to show over it.
void ControlPanel::drawHelpOnTop(sf::RenderTarget &target, bool matchOver) const
{
	help.draw(target);
	if(matchOver)
		target.draw(result, sf::RenderStates::Default);
}
