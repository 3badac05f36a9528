#include "screen/overview/BoardMarks.h"

#include "screen/ScreenLayout.h"
#include "screen/board/BoardView.h"
#include "screen/render/Quads.h"

const sf::Color BoardMarks::destinationColour(255, 140, 0);
// The colour of the selection drag.
const sf::Color BoardMarks::selectionColour(0, 255, 255);

BoardMarks::BoardMarks()
	: vertices(sf::Triangles), frames(ScreenLayout::boardArea())
{
}

namespace {
	// From this many frames on, painting them into the layer costs the
	// software renderer less than their rectangles.
	const size_t framesForLayer = 64;
}

void BoardMarks::drawFrames(sf::RenderTarget &target, const SelectionFrames &selection, bool layerAllowed) const
{
	// On whole pixels the layer paints the very pixels of the rectangles:
	// every edge lies on a pixel's edge, and the colour is opaque.
	const sf::Vector2f origin = selection.origin;
	layered = layerAllowed && selection.cells.size() >= framesForLayer && selection.onWholePixels
		&& selection.colour.a == 255 && frames.usable();
	if(layered)
	{
		frames.paint(selection.corners(), selection.zoom, selection.thickness, selection.colour);
		frames.draw(target);
		return;
	}
	const sf::FloatRect boardArea(ScreenLayout::boardArea());
	const float f = static_cast<float>(selection.zoom);
	vertices.clear();
	for(const sf::Vector2i &cell : selection.cells)
		Quads::addOutline(vertices, sf::FloatRect(origin.x + cell.x * f, origin.y + cell.y * f, f, f),
			static_cast<float>(selection.thickness), selection.colour, boardArea);
	if(vertices.getVertexCount() > 0)
		target.draw(vertices, sf::RenderStates::Default);
}

void BoardMarks::drawDestinations(sf::RenderTarget &target, const BoardView &view,
	const std::vector<CellRect> &destinations) const
{
	// A frame two pixels wide on their edge, one inside and one outside, so
	// one along the board's edge shows.
	const sf::FloatRect boardArea(ScreenLayout::boardArea());
	const float f = static_cast<float>(view.zoomFactor());
	const sf::Vector2f origin = view.position();
	vertices.clear();
	for(const CellRect &cells : destinations)
		Quads::addOutline(vertices, sf::FloatRect(origin.x + cells.left * f + 1.f, origin.y + cells.top * f + 1.f,
			cells.width * f - 2.f, cells.height * f - 2.f), 2.f, destinationColour, boardArea);
	if(vertices.getVertexCount() > 0)
		target.draw(vertices, sf::RenderStates::Default);
}
