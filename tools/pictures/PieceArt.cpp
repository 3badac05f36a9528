#include "PieceArt.h"

namespace {
	// Ivory against a near-black outline, and near-black against a warm light
	// outline: each side keeps one of its two colours far from every cell
	// tint.
	const PiecePalette whitePalette = {
		sf::Color(255, 252, 240), sf::Color(238, 226, 196), sf::Color(196, 178, 140), sf::Color(28, 22, 18)};
	const PiecePalette blackPalette = {
		sf::Color(88, 82, 96), sf::Color(42, 38, 46), sf::Color(16, 14, 18), sf::Color(236, 226, 200)};
}

const PiecePalette &piecePalette(Side side)
{
	return side == Side::White ? whitePalette : blackPalette;
}

void drawPiece(sf::Image &image, int left, int top, int size, int spritePosition, Side side)
{
	if(!drawPixelPiece(image, left, top, size, spritePosition, side))
		drawShapePiece(image, left, top, size, spritePosition, side);
}

sf::Image piecePicture(int size, int spritePosition, Side side)
{
	sf::Image picture;
	picture.create(size, size, sf::Color::Transparent);
	drawPiece(picture, 0, 0, size, spritePosition, side);
	return picture;
}
