#pragma once

#include "board/Piece.h"
#include "screen/overview/SelectionFrames.h"
#include "screen/render/PixelLayer.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cstdint>
#include <vector>

class BoardView;
class Match;

// PieceDrawing paints the live pieces of a match from the piece sprite sheet,
// grouped by type in chess-set order, Black before White within a type, slots
// in order within a group: the order in which one sprite per piece would lay
// them down. The player's selected pieces blink, and pieces outside the view
// are left out.
//
// It keeps the sheet and, between frames, the storage of its vertex array and
// of the lists that sort the pieces into groups, so a crowded frame allocates
// nothing.
class PieceDrawing {
public:
	// Loads the sheet; a missing one is not checked, and the pieces then draw
	// without pictures.
	PieceDrawing();

	const sf::Texture &sheet() const { return sheetTexture; }

	// The pieces as one batch of triangles, or at the widest zoom as one
	// board-sized layer. That layer also takes the selection's frames, if
	// any are given, over the pieces, which saves drawing them by
	// themselves: true when it did.
	bool draw(sf::RenderTarget &target, const Match &match, const BoardView &view, int32_t frameCount,
		Side controlledSide, const SelectionFrames *frames = nullptr) const;
	// The same, leaving out the pieces whose picture misses the window area:
	// what will cover them there need not be painted over.
	bool drawWithin(const sf::FloatRect &area, sf::RenderTarget &target, const Match &match, const BoardView &view,
		int32_t frameCount, Side controlledSide, const SelectionFrames *frames = nullptr) const;
	// The same batch of triangles at every zoom, blended as usual: the plain
	// way, kept to check the layer against.
	void drawAsTriangles(sf::RenderTarget &target, const Match &match, const BoardView &view,
		int32_t frameCount, Side controlledSide) const;
	// The same pieces with one draw call per piece: the plain way, kept to
	// check the batched picture against.
	void drawOneByOne(sf::RenderTarget &target, const Match &match, const BoardView &view, int32_t frameCount,
		Side controlledSide) const;

private:
	bool drawBatch(sf::RenderTarget &target, const Match &match, const BoardView &view, int32_t frameCount,
		Side controlledSide, bool layerAllowed, const sf::FloatRect *area, const SelectionFrames *frames) const;
	// True when the pieces can be painted into one layer for this view (the
	// widest zoom, on whole pixels, a sheet without half see-through pixels
	// there), which is then ready; false when the vertices must be drawn.
	bool widestLayerFits(const BoardView &view) const;
	// Paints the pieces laid out by their first corners, then the frames if
	// any, into the layer and draws it.
	void paintWidestLayer(sf::RenderTarget &target, const BoardView &view, size_t pieceCount,
		const SelectionFrames *frames) const;

private:
	sf::Texture sheetTexture;
	// The caches of the drawing: the vertices of a frame, each slot's group
	// (-1 when not drawn) and where each group starts.
	mutable sf::VertexArray vertices;
	mutable std::vector<int32_t> groups;
	mutable std::vector<size_t> groupStarts;
	// At the widest zoom every piece is a 2 x 2 picture on whole pixels: the
	// pieces are then painted into one board-sized layer instead.
	mutable PixelLayer widestLayer;
	// Whether the sheet's widest-zoom pictures are all see-through or opaque
	// pixels, which the layer needs; -1 until the sheet was looked at.
	mutable int sheetOpaqueAtWidest = -1;
	mutable sf::Image sheetImage;
};
