#pragma once

#include "board/Piece.h"
#include "screen/board/SelectionFrames.h"
#include "screen/render/FrameLayer.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <vector>

class BoardView;

// BoardMarks are the overview's marks over the board area: the destinations
// the player's pieces head for, outlined, the rally rectangles where the
// player's new pieces will head, outlined just outside in a colour of their
// own, and a frame around every selected
// piece of the player's, which shows at every zoom, also where a piece is too
// small for its blink to be seen. Each kind is one batch of triangles, cut to
// the board area; many frames on whole pixels are painted into one layer
// instead, the same pixels for less. Both are prepared with the frame and
// only drawn when it is drawn.
class BoardMarks {
public:
	static const sf::Color destinationColour;
	static const sf::Color selectionColour;
	static const sf::Color rallyColour;

	BoardMarks();

	// The frames, painted into the layer where that can be done (when
	// allowed) or laid out as four rectangles each.
	void prepareFrames(const SelectionFrames &frames, bool layerAllowed);
	// The destinations' outlines, as the view shows them.
	void prepareDestinations(const BoardView &view, const std::vector<CellRect> &destinations);
	// The rally rectangles' outlines, as the view shows them.
	void prepareRallies(const BoardView &view, const std::vector<CellRect> &rallies);
	void drawFrames(sf::RenderTarget &target) const;
	// The rallies' outlines, then the destinations'.
	void drawDestinations(sf::RenderTarget &target) const;
	// The frames as rectangles, laid out and drawn at once: the plain way,
	// kept to check the layer against.
	static void drawFramesPlainly(sf::RenderTarget &target, const SelectionFrames &frames);
	// Whether the frames last prepared were painted into the layer.
	bool framesLayered() const { return layered; }

private:
	static void addFrames(sf::VertexArray &vertices, const SelectionFrames &frames);

private:
	sf::VertexArray frameRectangles;
	sf::VertexArray destinationOutlines;
	sf::VertexArray rallyOutlines;
	FrameLayer frameLayer;
	bool layered = false;
};
