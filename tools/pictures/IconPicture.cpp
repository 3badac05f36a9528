#include "IconPicture.h"

#include "PieceArt.h"

#include "screen/board/BoardPicture.h"

namespace {
	// Four cells a side, so every size the desktop asks for cuts into whole
	// cells.
	const int cellsAcross = 4;
}

const std::vector<int> &iconSizes()
{
	static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256};
	return sizes;
}

sf::Image paintIcon(int size)
{
	sf::Image icon;
	icon.create(size, size);
	const int cell = size / cellsAcross;
	// The cells coloured by the game's own rule, Black covering the cells
	// above the diagonal, White those below it, neither those on it.
	for(int y = 0; y < size; ++y)
		for(int x = 0; x < size; ++x)
		{
			const int cellX = x / cell, cellY = y / cell;
			const int diagonal = cellX + cellY - (cellsAcross - 1);
			icon.setPixel(x, y, BoardPicture::cellColour(cellX, cellY, diagonal < 0, diagonal > 0, Side::White));
		}
	// The king's picture blended over the cells: its smoothed edges are part
	// see-through.
	const int king = 5;
	const int piece = size * 3 / 4;
	icon.copy(piecePicture(piece, king, Side::White), (size - piece) / 2, (size - piece) / 2, sf::IntRect(), true);
	return icon;
}

std::string iconFileName(int size)
{
	return "velmor-" + std::to_string(size) + ".png";
}
