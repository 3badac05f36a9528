#pragma once

#include "board/Board.h"
#include "board/Piece.h"
#include "screen/render/PixelLayer.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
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

	// The sprite (the board as the view places it) with the picture: through
	// the fast copy unless asked to draw plainly or there is none.
	void draw(sf::RenderTarget &target, const sf::Sprite &board, const sf::BlendMode &blending,
		bool plainly) const;

	// The picture as last uploaded, in a plain texture.
	const sf::Texture &texture() const { return layer.plainTexture(); }
	// The pixel of a cell as last uploaded.
	sf::Color shownAt(int x, int y) const;
	// How many cells the last refresh repainted: the cells whose covering
	// sides changed, or every cell when the player side did.
	int32_t repaintedCells() const { return repainted; }

private:
	void paint(int x, int y, uint8_t sides);

private:
	// Row by row, four bytes a cell, red first, with a plain texture always
	// and the fast copy besides where it can be had.
	PixelLayer layer;
	// Which sides covered each cell (the board's bits) when it was painted,
	// stored like the board's grids.
	std::vector<uint8_t> paintedSides;
	Side paintedFor = Side::White;
	int32_t repainted = 0;
};
