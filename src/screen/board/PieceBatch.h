#pragma once

#include "screen/render/PixelLayer.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

// A PieceBatch is one frame's pieces as PieceDrawing lays them out, ready to
// be drawn: one batch of triangles, or at the widest zoom one board-sized
// layer, with the selection's frames painted in when it took them. It keeps
// its storage from frame to frame (the vertices, the lists that sort the
// pieces into groups, the layer), so a crowded frame allocates nothing.
struct PieceBatch {
	enum class Drawn { Nothing, Triangles, Layer };

	PieceBatch();

	Drawn drawn = Drawn::Nothing;
	// Whether the layer took the selection's frames, which then need not be
	// drawn by themselves.
	bool framesTaken = false;
	// The part of the layer drawn, on the window's pixels from its top-left
	// corner: all of it, or what lies inside the area the pieces were laid
	// out for.
	sf::IntRect layerShown;
	sf::VertexArray vertices;
	// Each slot's group (-1 when not drawn), and where each group starts.
	std::vector<int32_t> groups;
	std::vector<size_t> groupStarts;
	// At the widest zoom every piece is a 2 x 2 picture on whole pixels: the
	// pieces are then painted into one board-sized layer instead.
	PixelLayer widestLayer;
};
