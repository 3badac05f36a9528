/*
 * Fills the vertex arrays and texts for one of two looks, a watcher's or a joiner's, which draw
 * then puts on the target. Both layouts store the font first, since the helpers that place words
 * read it from the member, and then overwrite the same five texts. Only a pointer to the font is
 * kept, so the font must outlive the card's use.
 */
#include "screen/overview/WatcherCard.h"

#include "screen/ScreenLayout.h"
#include "screen/overview/OverviewMap.h"
#include "screen/render/Quads.h"

#include <cmath>

namespace {
	const char *capitalName(Side side)
	{
		return side == Side::White ? "WHITE" : "BLACK";
	}
}

void WatcherCard::layOut(Side shown, const sf::Font &font)
{
	this->font = &font;
	const sf::FloatRect cardArea(ScreenLayout::emblemCard());
	layOutCard(cardArea, card);

	const float top = cardArea.top;
	place(title, "WATCHING", top + 20.f, 24, true);
	place(watchWords, "You watch", top + 84.f, 13, false);
	place(sideWords, capitalName(shown), top + 104.f, 20, true);
	place(tabWords, "Tab shows the other side", top + 148.f, 13, false);
	place(orderWords, "The players give the orders", top + 168.f, 13, false);

	// The board's tints are the shown side's: green where it covers a cell,
	// magenta where the other side does.
	const sf::FloatRect tints(ScreenLayout::tintWords());
	layOutCard(tints, tintCard);
	// The side shown takes the first row and its opponent the second, 22 pixels lower: for White,
	// "WHITE covers the cell" stands above "BLACK covers the cell".
	placeTint(ownTintWords, std::string(capitalName(shown)) + " covers the cell", tints.top + 12.f);
	placeTint(otherTintWords, std::string(capitalName(otherSide(shown))) + " covers the cell",
		tints.top + 34.f);
}

void WatcherCard::layOutJoining(const std::string &host, const sf::Font &font)
{
	this->font = &font;
	const sf::FloatRect cardArea(ScreenLayout::emblemCard());
	layOutCard(cardArea, card);

	const float top = cardArea.top;
	place(title, "JOINING", top + 20.f, 24, true);
	place(watchWords, "the match hosted at", top + 84.f, 13, false);
	// Measured first at size 20; the loop then places the name again from size 19 down to 10,
	// until it leaves at least 12 pixels of the card's width.
	place(sideWords, host, top + 104.f, 20, true);
	// A host's address may be a long name: it keeps to the card.
	for(unsigned size = 19; size >= 10 && sideWords.getLocalBounds().width > cardArea.width - 12.f; --size)
		place(sideWords, host, top + 104.f, size, true);
	place(tabWords, "The host gives you a side", top + 148.f, 13, false);
	place(orderWords, "and the match", top + 168.f, 13, false);
	// An earlier watcher's layout may have filled these; emptied, they leave draw nothing to show
	// there.
	tintCard.clear();
	ownTintWords.setString("");
	otherTintWords.setString("");
}

void WatcherCard::layOutCard(const sf::FloatRect &area, sf::VertexArray &vertices)
{
	vertices.clear();
	vertices.setPrimitiveType(sf::Triangles);
	// The fill goes over the edge's full rectangle, one pixel smaller on every side, so a
	// one-pixel border stays visible.
	Quads::addRect(vertices, area, OverviewMap::cardEdge, area);
	Quads::addRect(vertices, sf::FloatRect(area.left + 1.f, area.top + 1.f, area.width - 2.f, area.height - 2.f),
		OverviewMap::cardFill, area);
}

void WatcherCard::place(sf::Text &text, const sf::String &words, float top, unsigned size, bool bold)
{
	const sf::IntRect area = ScreenLayout::emblemCard();
	text.setFont(*font);
	text.setString(words);
	text.setCharacterSize(size);
	text.setStyle(bold ? sf::Text::Bold : sf::Text::Regular);
	text.setFillColor(OverviewMap::legendText);
	// Centred on the card, on whole pixels so the letters stay sharp.
	const sf::FloatRect bounds = text.getLocalBounds();
	// The bounds' left is taken off because the letters need not begin at the text's origin. On a
	// card at 800 and 200 wide, words 81 wide with bounds starting at 1 give 800 + 100 - 40.5 - 1
	// = 858.5, cut to 858.
	text.setPosition(static_cast<float>(static_cast<int>(area.left + area.width / 2.f - bounds.width / 2.f
		- bounds.left)), top);
}

void WatcherCard::placeTint(sf::Text &text, const std::string &words, float middle)
{
	const sf::IntRect area = ScreenLayout::tintWords();
	text.setFont(*font);
	text.setString(words);
	text.setCharacterSize(14);
	text.setStyle(sf::Text::Regular);
	text.setFillColor(OverviewMap::legendText);
	// Beside its swatch, centred on the swatch's row, on whole pixels.
	const sf::FloatRect bounds = text.getLocalBounds();
	text.setPosition(static_cast<float>(area.left + 4) - bounds.left,
		std::round(middle - bounds.height / 2.f - bounds.top));
}

void WatcherCard::draw(sf::RenderTarget &target) const
{
	if(!font)
		return;
	const sf::RenderStates &states = sf::RenderStates::Default;
	target.draw(card, states);
	for(const sf::Text *text : {&title, &watchWords, &sideWords, &tabWords, &orderWords})
		target.draw(*text, states);
	target.draw(tintCard, states);
	for(const sf::Text *text : {&ownTintWords, &otherTintWords})
		target.draw(*text, states);
}
