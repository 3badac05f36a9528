#pragma once

#include "board/Piece.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <string>

// The WatcherCard stands over the panel's emblem while the player commands
// no side: the emblem says whose side the player commands. A watcher's card
// says the match is watched, which side is shown and that Tab shows the
// other, and a second card over the legend of the board's tints names the
// sides whose cover they show, where the panel says "Your side" and "The
// enemy". A joiner's card, until the host's match arrives, says whom it
// joins. Both are in the overview card's colours; the overview's map covers
// the first as it covers the emblem.
class WatcherCard {
public:
	// Lays the cards out for a watcher and the side shown, in the font.
	void layOut(Side shown, const sf::Font &font);
	// Lays the card out for a joiner waiting for the host at the address.
	void layOutJoining(const std::string &host, const sf::Font &font);
	bool laidOut() const { return font != nullptr; }
	void draw(sf::RenderTarget &target) const;

	const sf::Text &sideText() const { return sideWords; }
	// The tints' two lines: the side shown first, in green; empty for a
	// joiner.
	const sf::Text &ownTintText() const { return ownTintWords; }
	const sf::Text &otherTintText() const { return otherTintWords; }

private:
	void layOutCard(const sf::FloatRect &area, sf::VertexArray &vertices);
	void place(sf::Text &text, const sf::String &words, float top, unsigned size, bool bold);
	void placeTint(sf::Text &text, const std::string &words, float middle);

private:
	const sf::Font *font = nullptr;
	sf::VertexArray card;
	sf::Text title;
	sf::Text watchWords;
	sf::Text sideWords;
	sf::Text tabWords;
	sf::Text orderWords;
	sf::VertexArray tintCard;
	sf::Text ownTintWords;
	sf::Text otherTintWords;
};
