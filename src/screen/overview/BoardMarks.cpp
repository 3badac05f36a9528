#include "screen/overview/BoardMarks.h"

#include "screen/ScreenLayout.h"
#include "screen/board/BoardView.h"
#include "screen/render/Quads.h"

const sf::Color BoardMarks::destinationColour(255, 140, 0);
// The colour of the selection drag.
const sf::Color BoardMarks::selectionColour(0, 255, 255);
// Blue: apart from the destinations' orange, the selection's cyan, the map's
// white view frame and the cover's green and magenta.
const sf::Color BoardMarks::rallyColour(70, 120, 255);

namespace {
	// From this many frames on, painting them into the layer costs the
	// software renderer less than their rectangles.
	const size_t framesForLayer = 64;
}

BoardMarks::BoardMarks()
	: frameRectangles(sf::Triangles), destinationOutlines(sf::Triangles), rallyOutlines(sf::Triangles),
	frameLayer(ScreenLayout::boardArea())
{
}

void BoardMarks::prepareFrames(const SelectionFrames &selection, bool layerAllowed)
{
	// On whole pixels the layer paints the very pixels of the rectangles:
	// every edge lies on a pixel's edge, and the colour is opaque.
	layered = layerAllowed && selection.cells.size() >= framesForLayer && selection.onWholePixels
		&& selection.colour.a == 255 && frameLayer.usable();
	frameRectangles.clear();
	if(layered)
		frameLayer.paint(selection.corners(), selection.zoom, selection.thickness, selection.colour);
	else
		addFrames(frameRectangles, selection);
}

void BoardMarks::prepareDestinations(const BoardView &view, const std::vector<CellRect> &destinations)
{
	// A frame two pixels wide on their edge, one inside and one outside, so
	// one along the board's edge shows.
	const sf::FloatRect boardArea(ScreenLayout::boardArea());
	const float f = static_cast<float>(view.zoomFactor());
	const sf::Vector2f origin = view.position();
	destinationOutlines.clear();
	for(const CellRect &cells : destinations)
		Quads::addOutline(destinationOutlines, sf::FloatRect(origin.x + cells.left * f + 1.f,
			origin.y + cells.top * f + 1.f, cells.width * f - 2.f, cells.height * f - 2.f), 2.f, destinationColour,
			boardArea);
}

void BoardMarks::prepareRallies(const BoardView &view, const std::vector<CellRect> &rallies)
{
	// Two pixels wide just outside a destination's frame, so that pieces
	// heading for their rally show both, side by side.
	const sf::FloatRect boardArea(ScreenLayout::boardArea());
	const float f = static_cast<float>(view.zoomFactor());
	const sf::Vector2f origin = view.position();
	rallyOutlines.clear();
	for(const CellRect &cells : rallies)
		Quads::addOutline(rallyOutlines, sf::FloatRect(origin.x + cells.left * f - 1.f,
			origin.y + cells.top * f - 1.f, cells.width * f + 2.f, cells.height * f + 2.f), 2.f, rallyColour,
			boardArea);
}

void BoardMarks::drawFrames(sf::RenderTarget &target) const
{
	if(layered)
		frameLayer.draw(target);
	else if(frameRectangles.getVertexCount() > 0)
		target.draw(frameRectangles, sf::RenderStates::Default);
}

void BoardMarks::drawDestinations(sf::RenderTarget &target) const
{
	if(rallyOutlines.getVertexCount() > 0)
		target.draw(rallyOutlines, sf::RenderStates::Default);
	if(destinationOutlines.getVertexCount() > 0)
		target.draw(destinationOutlines, sf::RenderStates::Default);
}

void BoardMarks::drawFramesPlainly(sf::RenderTarget &target, const SelectionFrames &selection)
{
	sf::VertexArray rectangles(sf::Triangles);
	addFrames(rectangles, selection);
	if(rectangles.getVertexCount() > 0)
		target.draw(rectangles, sf::RenderStates::Default);
}

void BoardMarks::addFrames(sf::VertexArray &vertices, const SelectionFrames &selection)
{
	const sf::FloatRect boardArea(ScreenLayout::boardArea());
	const float f = static_cast<float>(selection.zoom);
	const sf::Vector2f origin = selection.origin;
	for(const sf::Vector2i &cell : selection.cells)
		Quads::addOutline(vertices, sf::FloatRect(origin.x + cell.x * f, origin.y + cell.y * f, f, f),
			static_cast<float>(selection.thickness), selection.colour, boardArea);
}
