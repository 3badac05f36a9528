#pragma once

#include "board/Board.h"
#include "board/Piece.h"
#include "screen/render/FastCopy.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <vector>

// The BoardPicture is the board as the player sees it: a 400 x 280 picture,
// one pixel a cell, a grey checkerboard tinted green where only the player's
// side covers a cell and magenta where only the other side does. It is
// uploaded to the screen only when asked (every fifth step, or once after a
// pause toggle), and then repaints just the cells whose covering sides
// changed since the last upload.
class BoardPicture {
public:
	static const sf::Color darkGrey;
	static const sf::Color lightGrey;
	// Steps between two uploads of the picture while the match runs.
	static constexpr int32_t refreshInterval = 5;

	// Whether a frame in which the match went from one number of steps to
	// another shows new pixels: while the match runs, the board picture, and
	// the overview's map that shows it at half size, take new pixels only on
	// the frames that pass a fifth step (a replay may make several steps a
	// frame). Handing pixels over costs the software renderer far more than
	// painting them.
	static bool refreshDue(int32_t stepsBefore, int32_t stepsNow)
	{
		return stepsNow / refreshInterval != stepsBefore / refreshInterval;
	}

	// A plain checkerboard, uploaded: the picture before anything covers it.
	BoardPicture();

	// The colour rule: a grey checkerboard, green where only the player's side
	// covers a cell, magenta where only the other side does.
	static sf::Color cellColour(int x, int y, int32_t blackCount, int32_t whiteCount, Side controlledSide);

	// Brings the picture up to the board's cover for the player side and
	// uploads it.
	void refresh(const Board &board, Side controlledSide);

	const sf::Texture &texture() const { return uploaded; }
	// The same picture, kept for copying it the fast way.
	const FastCopy &fastCopy() const { return windowOrder; }
	// The pixel of a cell as last uploaded.
	sf::Color shownAt(int x, int y) const;
	// How many cells the last refresh repainted: the cells whose covering
	// sides changed, or every cell when the player side did.
	int32_t repaintedCells() const { return repainted; }

private:
	void paint(int x, int y, uint8_t sides);

private:
	// Row by row, four bytes a cell.
	std::vector<uint8_t> pixels;
	// Which sides covered each cell (the board's bits) when it was painted,
	// stored like the board's grids.
	std::vector<uint8_t> paintedSides;
	Side paintedFor = Side::White;
	int32_t repainted = 0;
	sf::Texture uploaded;
	FastCopy windowOrder;
};
