/*
 * Fills the sprite sheet cell by cell: spriteRect says where each zoom level, side and position
 * goes, and drawPiece draws the piece there at that cell's size.
 */
#include "PieceSheet.h"

#include "PieceArt.h"

#include "screen/board/SpriteSheet.h"

sf::Image paintPieceSheet()
{
	// Wide enough for the last sprite position at the largest factor.
	const sf::IntRect widest = spriteRect(BoardView::zoomLevels - 1, Side::White, spritePositions - 1);
	sf::Image sheet;
	sheet.create(widest.left + widest.width, spriteSheetHeight, sf::Color::Transparent);
	for(int level = 0; level < BoardView::zoomLevels; ++level)
		for(Side side : {Side::Black, Side::White})
			for(int position = 0; position < spritePositions; ++position)
			{
				const sf::IntRect cell = spriteRect(level, side, position);
				// Only the width is passed as the size, so cells must be square.
				drawPiece(sheet, cell.left, cell.top, cell.width, position, side);
			}
	return sheet;
}
