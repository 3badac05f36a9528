#pragma once

#include "board/Piece.h"
#include "screen/board/BoardView.h"

#include <SFML/Graphics/Rect.hpp>

#include <cstdint>

// The piece sprite sheet holds every picture pre-drawn at each zoom factor, so
// nothing is scaled at draw time. From the top, for each zoom level in turn:
// a row of Black pictures f pixels high, then a row of White ones. A type's
// picture is the f x f square at its sprite position times f.
int spriteRowTop(int zoomLevel, Side side);
sf::IntRect spriteRect(int zoomLevel, Side side, int32_t spritePosition);
// The sheet's height: both rows of every zoom level.
constexpr int spriteSheetHeightOf(const int (&factors)[BoardView::zoomLevels])
{
	int height = 0;
	for(int factor : factors)
		height += 2 * factor;
	return height;
}
constexpr int spriteSheetHeight = spriteSheetHeightOf(BoardView::zoomFactors);
