#pragma once

#include "board/Piece.h"

#include <SFML/Graphics/Color.hpp>

// The colours of one panel half. White's half is light parchment so the
// game's black texts read on it; Black's half is charcoal for white texts.
struct Theme {
	Side side;
	sf::Color background;
	sf::Color card;
	sf::Color cardEdge;
	sf::Color readout;
	sf::Color faceTop;
	sf::Color faceBottom;
	sf::Color rim;
	sf::Color text;
	sf::Color quietText;
	sf::Color accent;
	// The two lines that frame the board: the outer one meets the board.
	sf::Color frameOuter;
	sf::Color frameInner;
};

const Theme &themeFor(Side side);
