#include "board/Board.h"

#include "content/ChessSet.h"

#include <SFML/Graphics/RenderTarget.hpp>

const int Board::zoomFactors[Board::zoomLevels] = {2, 3, 4, 6, 8, 12, 16, 24, 32};
const sf::IntRect Board::boardArea(0, 0, 800, 560);

Board::Board()
{
	for(int x = 0; x < width; ++x)
		for(int y = 0; y < height; ++y)
		{
			int i = countIndex(x, y);
			occupant[i] = -1;
			blackCover[i] = 0;
			whiteCover[i] = 0;
			recolourCell(x, y);
		}
	zoom = 0;
	sprite.setScale(zoomFactors[0], zoomFactors[0]);
	image.create(width, height, pixels);
	texture.loadFromImage(image);
	sprite.setTexture(texture);
	controlledSide = Side::White;
}

Board::~Board() = default;

void Board::draw(sf::RenderTarget &target, sf::RenderStates) const
{
	target.draw(sprite, sf::RenderStates::Default);
}

sf::Color Board::cellColour(int x, int y, int32_t blackCount, int32_t whiteCount, Side controlledSide)
{
	sf::Color colour = ((x + y) % 2) ? ResourcePaths::boardDarkGrey : ResourcePaths::boardLightGrey;
	// Contested cells keep their grey: only a single side's cover shows.
	if((blackCount != 0) != (whiteCount != 0))
	{
		Side coveredBy = blackCount ? Side::Black : Side::White;
		if(coveredBy == controlledSide)
			colour.g = static_cast<uint8_t>((colour.g + 255) >> 1);
		else
		{
			colour.r = static_cast<uint8_t>((colour.r + 255) >> 1);
			colour.b = static_cast<uint8_t>((colour.b + 255) >> 1);
		}
	}
	colour.a = 255;
	return colour;
}

void Board::recolourCell(int32_t x, int32_t y)
{
	int i = countIndex(x, y);
	sf::Color colour = cellColour(x, y, blackCover[i], whiteCover[i], controlledSide);
	uint8_t *pixel = pixels + pixelIndex(x, y);
	pixel[0] = colour.r;
	pixel[1] = colour.g;
	pixel[2] = colour.b;
	pixel[3] = colour.a;
}

void Board::updateCover(const Piece &piece, int32_t delta)
{
	int32_t *cover = (piece.side == Side::Black) ? blackCover : whiteCover;
	// The attack reach: "a" entries, then "ma" entries. Move-only entries
	// are no cover.
	for(const std::vector<Offset> *list : {&piece.type->attackOffsets, &piece.type->moveAttackOffsets})
		for(const Offset &offset : *list)
		{
			// Summed wide: a data file may hold any 32-bit offset.
			int64_t tx = int64_t(piece.x) + offset.dx;
			int64_t ty = int64_t(piece.y) + offset.dy;
			if(!onBoard(tx, ty))
				continue;
			cover[countIndex(int(tx), int(ty))] += delta;
			recolourCell(int32_t(tx), int32_t(ty));
		}
}

void Board::refreshImage()
{
	float f = static_cast<float>(zoomFactor());
	sprite.setScale(f, f);
	image.create(width, height, pixels);
	// The texture keeps its size, so an update in place does what a fresh
	// load would, without recreating it.
	texture.update(image);
}
