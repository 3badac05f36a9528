#include "screen/overview/WatcherCard.h"

#include "screen/ScreenLayout.h"
#include "screen/overview/OverviewMap.h"
#include "screen/render/Quads.h"

void WatcherCard::layOut(Side shown, const sf::Font &font)
{
	this->font = &font;
	const sf::IntRect area = ScreenLayout::emblemCard();
	const sf::FloatRect cardArea(area);
	card.clear();
	card.setPrimitiveType(sf::Triangles);
	Quads::addRect(card, cardArea, OverviewMap::cardEdge, cardArea);
	Quads::addRect(card, sf::FloatRect(cardArea.left + 1.f, cardArea.top + 1.f, cardArea.width - 2.f,
		cardArea.height - 2.f), OverviewMap::cardFill, cardArea);

	const float top = cardArea.top;
	place(title, "WATCHING", top + 20.f, 24, true);
	place(watchWords, "You watch", top + 84.f, 13, false);
	place(sideWords, shown == Side::White ? "WHITE" : "BLACK", top + 104.f, 20, true);
	place(tabWords, "Tab shows the other side", top + 148.f, 13, false);
	place(orderWords, "The players give the orders", top + 168.f, 13, false);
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
	text.setPosition(static_cast<float>(static_cast<int>(area.left + area.width / 2.f - bounds.width / 2.f
		- bounds.left)), top);
}

void WatcherCard::draw(sf::RenderTarget &target) const
{
	if(!font)
		return;
	const sf::RenderStates &states = sf::RenderStates::Default;
	target.draw(card, states);
	for(const sf::Text *text : {&title, &watchWords, &sideWords, &tabWords, &orderWords})
		target.draw(*text, states);
}
