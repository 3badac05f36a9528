#include "screen/BoardMarks.h"

#include "match/Match.h"
#include "screen/BoardView.h"
#include "screen/Quads.h"
#include "screen/ScreenLayout.h"

#include <algorithm>

const sf::Color BoardMarks::destinationColour(255, 140, 0);
// The colour of the selection drag.
const sf::Color BoardMarks::selectionColour(0, 255, 255);

BoardMarks::BoardMarks()
	: vertices(sf::Triangles)
{
}

std::vector<CellRect> BoardMarks::destinations(const Match &match, Side side)
{
	// A side gives few orders, and the pieces of one order mostly share
	// runs of slots: a short list, searched after the last one found.
	const CellRect wholeBoard;
	std::vector<CellRect> found;
	size_t last = 0;
	for(const Piece &piece : match.pieces())
	{
		if(piece.dead || piece.side != side || piece.destination == wholeBoard)
			continue;
		if(last < found.size() && found[last] == piece.destination)
			continue;
		last = std::find(found.begin(), found.end(), piece.destination) - found.begin();
		if(last == found.size())
			found.push_back(piece.destination);
	}
	return found;
}

namespace {
	// From this many frames on, painting them into the layer costs the
	// software renderer less than their rectangles.
	const size_t framesForLayer = 64;
}

void BoardMarks::draw(sf::RenderTarget &target, const Match &match, const BoardView &view, Side player,
	const std::vector<CellRect> &destinations) const
{
	drawMarks(target, match, view, player, destinations, true);
}

void BoardMarks::drawAsQuads(sf::RenderTarget &target, const Match &match, const BoardView &view, Side player,
	const std::vector<CellRect> &destinations) const
{
	drawMarks(target, match, view, player, destinations, false);
}

void BoardMarks::drawMarks(sf::RenderTarget &target, const Match &match, const BoardView &view, Side player,
	const std::vector<CellRect> &destinations, bool layerAllowed) const
{
	const sf::FloatRect boardArea(ScreenLayout::boardArea());
	const int zoom = view.zoomFactor();
	const float f = static_cast<float>(zoom);
	const sf::Vector2f origin = view.position();
	vertices.clear();

	// A frame a pixel wide around each selected piece's square, two from 12
	// pixels a cell on; only pieces whose frame can reach the board area.
	const int thickness = zoom >= 12 ? 2 : 1;
	const float lastX = (boardArea.width - origin.x) / f, lastY = (boardArea.height - origin.y) / f;
	const float firstX = -origin.x / f - 1.f, firstY = -origin.y / f - 1.f;
	corners.clear();
	for(const Piece &piece : match.pieces())
	{
		if(piece.dead || !piece.selected || piece.side != player)
			continue;
		if(piece.x < firstX || piece.x > lastX || piece.y < firstY || piece.y > lastY)
			continue;
		corners.emplace_back(piece.x, piece.y);
	}

	// On whole pixels the layer paints the very pixels of the rectangles:
	// every edge lies on a pixel's edge, and the colour is opaque.
	layered = layerAllowed && corners.size() >= framesForLayer && view.onWholePixels()
		&& selectionColour.a == 255 && frames.usable();
	if(layered)
	{
		const sf::Vector2i corner(static_cast<int>(origin.x), static_cast<int>(origin.y));
		for(sf::Vector2i &cell : corners)
			cell = corner + cell * zoom;
		frames.draw(target, corners, zoom, thickness, selectionColour);
	}
	else
		for(const sf::Vector2i &cell : corners)
			Quads::addOutline(vertices, sf::FloatRect(origin.x + cell.x * f, origin.y + cell.y * f, f, f),
				static_cast<float>(thickness), selectionColour, boardArea);

	// Destinations over the selection: a frame two pixels wide on their
	// edge, one inside and one outside, so one along the board's edge shows.
	for(const CellRect &cells : destinations)
		Quads::addOutline(vertices, sf::FloatRect(origin.x + cells.left * f + 1.f, origin.y + cells.top * f + 1.f,
			cells.width * f - 2.f, cells.height * f - 2.f), 2.f, destinationColour, boardArea);

	if(vertices.getVertexCount() > 0)
		target.draw(vertices, sf::RenderStates::Default);
}
