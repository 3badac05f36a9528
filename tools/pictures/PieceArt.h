#pragma once

#include "board/Piece.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

// The colours of one side's pieces. White pieces are ivory with a dark
// outline, Black ones near-black with a light outline, so both stand out on
// the grey, green and magenta cells alike.
struct PiecePalette {
	sf::Color lit;
	sf::Color body;
	sf::Color shade;
	sf::Color outline;
};

const PiecePalette &piecePalette(Side side);

// The six pictures, by sprite position: Pawn 0, Knight 1, Bishop 2, Rook 3,
// Queen 4, King 5.
constexpr int spritePositions = 6;

// Draws the picture of the sprite position for the side into the size x size
// square at (left, top) of an image with a clear background. Each size is
// drawn on its own: hand-set pixels up to 16, outlined shapes above.
void drawPiece(sf::Image &image, int left, int top, int size, int spritePosition, Side side);

// Hand-set pixel pictures exist for the smallest sizes; false when there is
// none for this size.
bool drawPixelPiece(sf::Image &image, int left, int top, int size, int spritePosition, Side side);
void drawShapePiece(sf::Image &image, int left, int top, int size, int spritePosition, Side side);

// A picture of the piece alone, on a transparent background.
sf::Image piecePicture(int size, int spritePosition, Side side);
