#pragma once

#include "board/Piece.h"
#include "screen/board/PieceBatch.h"
#include "screen/board/SelectionFrames.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstddef>
#include <cstdint>

class BoardView;
class Match;

// PieceDrawing paints the live pieces of a match from the piece sprite sheet,
// grouped by type in chess-set order, Black before White within a type, slots
// in order within a group: the order in which one sprite per piece would lay
// them down. The player's selected pieces blink, and pieces outside the view
// are left out.
//
// It holds the sheet alone: a frame's pieces are laid out on the CPU into a
// PieceBatch, which the screen keeps from frame to frame, and drawing only
// hands that over.
class PieceDrawing {
public:
	// Loads the sheet and looks at its widest-zoom pictures; a missing sheet
	// is not checked, and the pieces then draw without pictures.
	PieceDrawing();

	const sf::Texture &sheet() const { return sheetTexture; }

	// Lays the frame's pieces out into the batch: one batch of triangles or,
	// at the widest zoom when the layer is allowed, one board-sized layer,
	// which also takes the selection's frames, if any are given, over the
	// pieces (so they need not be drawn by themselves). With an area, the
	// pieces whose picture misses that window area are left out: what will
	// cover them there need not be painted over.
	void layOut(PieceBatch &batch, const Match &match, const BoardView &view, int32_t frameCount,
		Side controlledSide, const SelectionFrames *frames = nullptr, const sf::FloatRect *area = nullptr,
		bool layerAllowed = true) const;
	// The batch as laid out.
	void draw(sf::RenderTarget &target, const PieceBatch &batch) const;

	// One frame's pieces laid out into a batch of their own and drawn, as the
	// checks draw them: true when the layer took the frames.
	bool draw(sf::RenderTarget &target, const Match &match, const BoardView &view, int32_t frameCount,
		Side controlledSide, const SelectionFrames *frames = nullptr) const;
	// The same batch of triangles at every zoom, blended as usual: the plain
	// way, kept to check the layer against.
	void drawAsTriangles(sf::RenderTarget &target, const Match &match, const BoardView &view,
		int32_t frameCount, Side controlledSide) const;
	// The same pieces with one draw call per piece: the plain way, kept to
	// check the batched picture against.
	void drawOneByOne(sf::RenderTarget &target, const Match &match, const BoardView &view, int32_t frameCount,
		Side controlledSide) const;

private:
	// True when the pieces can be painted into the batch's layer for this
	// view (the widest zoom, on whole pixels, a sheet without half
	// see-through pixels there), which is then ready; false when the
	// vertices must be drawn.
	bool widestLayerFits(PieceBatch &batch, const BoardView &view) const;
	// Paints the pieces laid out by their first corners, then the frames if
	// any, into the layer.
	void paintWidestLayer(PieceBatch &batch, const BoardView &view, size_t pieceCount,
		const SelectionFrames *frames) const;

private:
	sf::Texture sheetTexture;
	// The sheet's pixels, and whether its widest-zoom pictures are all
	// see-through or opaque pixels, which the layer needs.
	sf::Image sheetImage;
	bool sheetOpaqueAtWidest = false;
};
