#include "screen/overview/OverviewCensus.h"

#include "match/Match.h"
#include "screen/ScreenLayout.h"
#include "screen/board/BoardView.h"
#include "screen/overview/BoardMarks.h"

#include <algorithm>

void OverviewCensus::take(const Match &match, const BoardView &view, Side player)
{
	counts.assign(match.chessSet().size(), 0);
	headedFor.clear();
	framed.cells.clear();
	framed.zoom = view.zoomFactor();
	framed.origin = view.position();
	framed.onWholePixels = view.onWholePixels();
	// A frame a pixel wide around each selected piece's square, two from 12
	// pixels a cell on.
	framed.thickness = framed.zoom >= 12 ? 2 : 1;
	framed.colour = BoardMarks::selectionColour;
	const float f = static_cast<float>(framed.zoom);
	const sf::Vector2f origin = framed.origin;
	const float lastX = (ScreenLayout::boardAreaWidth - origin.x) / f;
	const float lastY = (ScreenLayout::boardAreaHeight - origin.y) / f;
	const float firstX = -origin.x / f - 1.f, firstY = -origin.y / f - 1.f;

	// A side gives few orders, and the pieces of one order mostly share runs
	// of slots: the destinations are a short list, searched after the last
	// one found.
	const CellRect wholeBoard;
	size_t last = 0;
	for(const Piece &piece : match.pieces())
	{
		if(piece.dead || piece.side != player)
			continue;
		if(piece.destination != wholeBoard && !(last < headedFor.size() && headedFor[last] == piece.destination))
		{
			last = std::find(headedFor.begin(), headedFor.end(), piece.destination) - headedFor.begin();
			if(last == headedFor.size())
				headedFor.push_back(piece.destination);
		}
		if(!piece.selected)
			continue;
		if(piece.type && static_cast<size_t>(piece.type->index) < counts.size())
			++counts[static_cast<size_t>(piece.type->index)];
		if(piece.x < firstX || piece.x > lastX || piece.y < firstY || piece.y > lastY)
			continue;
		framed.cells.emplace_back(piece.x, piece.y);
	}
}
