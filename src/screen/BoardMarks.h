#pragma once

#include "board/Piece.h"
#include "screen/FrameLayer.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <vector>

class BoardView;
class Match;

// BoardMarks are the overview's marks over the board area: the destinations
// the player's pieces head for, outlined, and a frame around every selected
// piece of the player's, which shows at every zoom, also where a piece is too
// small for its blink to be seen. All of them are one batch of triangles, cut
// to the board area; many frames on whole pixels are painted into one layer
// instead, the same pixels for less.
class BoardMarks {
public:
	static const sf::Color destinationColour;
	static const sf::Color selectionColour;

	// Every destination at least one live piece of the side heads for, the
	// whole board (where pieces head before they are sent) left out, each
	// once, in the order of the first piece that heads for it.
	static std::vector<CellRect> destinations(const Match &match, Side side);

	BoardMarks();

	void draw(sf::RenderTarget &target, const Match &match, const BoardView &view, Side player,
		const std::vector<CellRect> &destinations) const;
	// The same with every frame as four rectangles: the plain way, kept to
	// check the layer against.
	void drawAsQuads(sf::RenderTarget &target, const Match &match, const BoardView &view, Side player,
		const std::vector<CellRect> &destinations) const;
	// Whether the last draw painted the selection's frames into the layer.
	bool framesLayered() const { return layered; }

private:
	void drawMarks(sf::RenderTarget &target, const Match &match, const BoardView &view, Side player,
		const std::vector<CellRect> &destinations, bool layerAllowed) const;

private:
	mutable sf::VertexArray vertices;
	mutable std::vector<sf::Vector2i> corners;
	mutable FrameLayer frames;
	mutable bool layered = false;
};
