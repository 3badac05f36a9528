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

void BoardMarks::draw(sf::RenderTarget &target, const Match &match, const BoardView &view, Side player,
	const std::vector<CellRect> &destinations) const
{
	const sf::FloatRect boardArea(ScreenLayout::boardArea());
	const float f = static_cast<float>(view.zoomFactor());
	const sf::Vector2f origin = view.position();
	vertices.clear();

	// A frame a pixel wide around each selected piece's square, two from 12
	// pixels a cell on; only pieces whose frame can reach the board area.
	const float thickness = f >= 12.f ? 2.f : 1.f;
	const float lastX = (boardArea.width - origin.x) / f, lastY = (boardArea.height - origin.y) / f;
	const float firstX = -origin.x / f - 1.f, firstY = -origin.y / f - 1.f;
	for(const Piece &piece : match.pieces())
	{
		if(piece.dead || !piece.selected || piece.side != player)
			continue;
		if(piece.x < firstX || piece.x > lastX || piece.y < firstY || piece.y > lastY)
			continue;
		Quads::addOutline(vertices, sf::FloatRect(origin.x + piece.x * f, origin.y + piece.y * f, f, f), thickness,
			selectionColour, boardArea);
	}

	// Destinations over the selection: a frame two pixels wide on their
	// edge, one inside and one outside, so one along the board's edge shows.
	for(const CellRect &cells : destinations)
		Quads::addOutline(vertices, sf::FloatRect(origin.x + cells.left * f + 1.f, origin.y + cells.top * f + 1.f,
			cells.width * f - 2.f, cells.height * f - 2.f), 2.f, destinationColour, boardArea);

	if(vertices.getVertexCount() > 0)
		target.draw(vertices, sf::RenderStates::Default);
}
