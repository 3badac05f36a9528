#pragma once

#include "board/Piece.h"
#include "screen/overview/SelectionFrames.h"
#include "screen/render/FrameLayer.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <vector>

class BoardView;

// BoardMarks are the overview's marks over the board area: the destinations
// the player's pieces head for, outlined, and a frame around every selected
// piece of the player's, which shows at every zoom, also where a piece is too
// small for its blink to be seen. Each kind is one batch of triangles, cut to
// the board area; many frames on whole pixels are painted into one layer
// instead, the same pixels for less.
class BoardMarks {
public:
	static const sf::Color destinationColour;
	static const sf::Color selectionColour;

	BoardMarks();

	// The frames, painted into the layer where that can be done (when
	// allowed) or as four rectangles each: the plain way, kept to check the
	// layer against.
	void drawFrames(sf::RenderTarget &target, const SelectionFrames &frames, bool layerAllowed) const;
	void drawDestinations(sf::RenderTarget &target, const BoardView &view,
		const std::vector<CellRect> &destinations) const;
	// Whether the last frames drawn were painted into the layer.
	bool framesLayered() const { return layered; }

private:
	mutable sf::VertexArray vertices;
	mutable FrameLayer frames;
	mutable bool layered = false;
};
