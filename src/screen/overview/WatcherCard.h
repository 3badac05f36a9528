#pragma once

#include "board/Piece.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

// The WatcherCard stands over the panel's emblem while a match is watched:
// the emblem says whose side the player commands, and a watcher commands
// none. It says the match is watched, which side is shown and that Tab
// shows the other, in the overview card's colours; the overview's map
// covers it as it covers the emblem.
class WatcherCard {
public:
	// Lays the card out for the side shown, in the font.
	void layOut(Side shown, const sf::Font &font);
	bool laidOut() const { return font != nullptr; }
	void draw(sf::RenderTarget &target) const;

	const sf::Text &sideText() const { return sideWords; }

private:
	void place(sf::Text &text, const sf::String &words, float top, unsigned size, bool bold);

private:
	const sf::Font *font = nullptr;
	sf::VertexArray card;
	sf::Text title;
	sf::Text watchWords;
	sf::Text sideWords;
	sf::Text tabWords;
	sf::Text orderWords;
};
