#include "screen/board/BoardPicture.h"

#include <cstring>

const sf::Color BoardPicture::darkGrey(64, 64, 64, 255);
const sf::Color BoardPicture::lightGrey(128, 128, 128, 255);

BoardPicture::BoardPicture()
	: layer(sf::Vector2u(Board::width, Board::height), PixelLayer::Textures::PlainAndFastCopy),
	paintedSides(Board::cellCount, 0)
{
	layer.make();
	for(int x = 0; x < Board::width; ++x)
		for(int y = 0; y < Board::height; ++y)
			paint(x, y, 0);
	layer.changedAll();
	layer.handOver();
}

sf::Color BoardPicture::cellColour(int x, int y, int32_t blackCount, int32_t whiteCount, Side controlledSide)
{
	sf::Color colour = ((x + y) % 2) ? darkGrey : lightGrey;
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

void BoardPicture::paint(int x, int y, uint8_t sides)
{
	sf::Color colour = cellColour(x, y, sides & Board::blackCovers, sides & Board::whiteCovers, paintedFor);
	layer.store(&layer.pixels()[static_cast<size_t>(y * Board::width + x) * 4], colour);
	paintedSides[static_cast<size_t>(Board::countIndex(x, y))] = sides;
}

void BoardPicture::refresh(const Board &board, Side controlledSide)
{
	const bool everyCell = controlledSide != paintedFor;
	paintedFor = controlledSide;
	repainted = 0;
	// Compared eight cells at a time: between two uploads only a few cells
	// change which sides cover them.
	const uint8_t *now = board.coverSideGrid();
	const uint8_t *then = paintedSides.data();
	for(int start = 0; start < Board::cellCount; start += 8)
	{
		uint64_t a, b;
		std::memcpy(&a, now + start, 8);
		std::memcpy(&b, then + start, 8);
		if(a == b && !everyCell)
			continue;
		for(int cell = start; cell < start + 8; ++cell)
			if(everyCell || now[cell] != then[cell])
			{
				paint(cell / Board::height, cell % Board::height, now[cell]);
				++repainted;
			}
	}
	// At once, not at the next draw: the picture shows the board as it was
	// asked to, whatever is drawn between.
	layer.changedAll();
	layer.handOver();
}

void BoardPicture::draw(sf::RenderTarget &target, const sf::Sprite &board, const sf::BlendMode &blending,
	bool plainly) const
{
	layer.draw(target, board, blending, plainly);
}

sf::Color BoardPicture::shownAt(int x, int y) const
{
	const uint8_t *pixel = &layer.pixels()[static_cast<size_t>(y * Board::width + x) * 4];
	return sf::Color(pixel[0], pixel[1], pixel[2], pixel[3]);
}
