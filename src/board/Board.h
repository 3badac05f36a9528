#pragma once

#include "app/ResourcePaths.h"
#include "match/Piece.h"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>

// A Board is the playing field of one match: 400 x 280 cells, each knowing the
// piece that stands on it and how many reach entries of live White and Black
// pieces land on it. The same grid is shown as a 400 x 280 picture, one pixel
// per cell, magnified through a sprite; the tints tell the player at a glance
// which side covers which cells.
//
// The count grids are stored column by column (x * 280 + y); the picture row by
// row, four bytes a cell ((y * 400 + x) * 4). The Board knows nothing of the
// pool: callers hand it piece records and slot numbers. It is large (about
// 1.8 MB), so it lives on the heap.
class Board : public sf::Drawable {
public:
	static constexpr int width = ResourcePaths::boardWidth;
	static constexpr int height = ResourcePaths::boardHeight;
	static constexpr int cellCount = width * height;
	static constexpr int zoomLevels = 9;
	static const int zoomFactors[zoomLevels];
	// Where the board is shown: the rest of the window is the control panel.
	static const sf::IntRect boardArea;
	// Cells per frame that keyboard and edge scrolling move the view.
	static constexpr float scrollStep = 1.8f;
	// Window pixels from an edge within which the mouse scrolls the view.
	static constexpr int edgeMargin = 40;

	Board();
	virtual ~Board();
	virtual void draw(sf::RenderTarget &target, sf::RenderStates states) const override;

	static int countIndex(int x, int y) { return x * height + y; }
	static int pixelIndex(int x, int y) { return (y * width + x) * 4; }
	static bool onBoard(int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < width && y < height; }

	// The colour rule: a grey checkerboard, green where only the player's side
	// covers a cell, magenta where only the other side does.
	static sf::Color cellColour(int x, int y, int32_t blackCount, int32_t whiteCount, Side controlledSide);
	void recolourCell(int32_t x, int32_t y);
	// Adds delta to the cover of every cell the piece reaches ("a" and "ma"
	// entries; entries off the board are skipped) and recolours each.
	void updateCover(const Piece &piece, int32_t delta);
	// Uploads the picture to the screen texture.
	void refreshImage();

	// The view: zoom levels, scrolling and the clamp that keeps the board area
	// covered.
	int zoomFactor() const { return zoomFactors[zoom]; }
	void zoomAt(int32_t change, int32_t windowX, int32_t windowY);
	void moveBy(float dx, float dy);
	void clampToArea();
	sf::FloatRect visibleCells() const;
	// The window point as a board point in cells, fractions kept.
	sf::Vector2f cellAt(float windowX, float windowY) const;
	// The arrow keys and W, A, S, D, read from the live keyboard.
	void scrollByKeyboard();
	void scrollByEdges(int32_t mouseX, int32_t mouseY);

public:
	int32_t zoom = 0;
	sf::Sprite sprite;
	int32_t occupant[cellCount];
	int32_t blackCover[cellCount];
	int32_t whiteCover[cellCount];
	Side controlledSide = Side::White;
	uint8_t pixels[cellCount * 4];
	sf::Image image;
	sf::Texture texture;
};
