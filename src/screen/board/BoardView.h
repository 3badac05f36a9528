#pragma once

#include "board/Board.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <cstdint>

// The BoardView is how the board lies in the window: one of nine zoom levels
// (2 to 32 pixels a cell) and where the board's top-left corner stands. The
// board is a sprite of 400 x 280 cells magnified by the zoom factor; a clamp
// keeps the board area covered whenever the board is large enough.
class BoardView {
public:
	static constexpr int zoomLevels = 9;
	// Window pixels a cell, level by level; the piece sprite sheet holds
	// every picture at each of these sizes.
	static constexpr int zoomFactors[zoomLevels] = {2, 3, 4, 6, 8, 12, 16, 24, 32};
	// Cells per frame that keyboard and edge scrolling move the view.
	static constexpr float scrollStep = 1.8f;
	// Window pixels from an edge within which the mouse scrolls the view.
	static constexpr int edgeMargin = 40;

	BoardView();

	int zoomLevel() const { return zoom; }
	int zoomFactor() const { return zoomFactors[zoom]; }
	// The window point of the board's top-left corner.
	sf::Vector2f position() const { return sprite.getPosition(); }
	// The board as the window shows it, to be drawn with the board picture.
	const sf::Sprite &placement() const { return sprite; }
	// Whether the board's corner stands on a whole pixel: every pixel's
	// middle then lies half a pixel or more from a cell's edge, so the cell
	// it shows does not hang on the renderer's rounding.
	bool onWholePixels() const;
	// The board cut down to the cells that meet the window area, when it
	// stands on whole pixels; the whole board otherwise.
	sf::Sprite placementWithin(const sf::FloatRect &area) const;

	// Zooms by that many levels, keeping the board point under the window
	// point where it is.
	void zoomAt(int32_t change, int32_t windowX, int32_t windowY);
	void moveBy(float dx, float dy);
	// Puts the board at that zoom level (held to the levels there are) with
	// its top-left corner at the window point, within the usual clamp: the
	// view a save kept.
	void place(int32_t level, sf::Vector2f corner);
	// Moves the board point, in cells, to the middle of the board area, as
	// far as the clamp lets it.
	void centreOn(sf::Vector2f cell);
	void clampToArea();
	// The cells the window shows, fractions kept.
	sf::FloatRect visibleCells() const;
	// The window point as a board point in cells, fractions kept.
	sf::Vector2f cellAt(float windowX, float windowY) const;
	// The arrow keys and W, A, S, D, read from the live keyboard.
	void scrollByKeyboard();
	void scrollByEdges(int32_t mouseX, int32_t mouseY);

private:
	int32_t zoom = 0;
	sf::Sprite sprite;
};
