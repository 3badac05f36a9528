/*
 * Lets the player steer the board view by pressing or dragging on a small map, and draws that map
 * with marks, words and panel tags over the match. The mouse methods share the dragging flag.
 * Drawing relies on the census that prepare() takes, so prepare() must run first in a frame.
 */
#include "screen/Overview.h"

#include "match/Match.h"
#include "screen/BoardView.h"
#include "screen/MatchScreen.h"
#include "screen/ScreenLayout.h"

#include <SFML/Window/Event.hpp>

void Overview::toggle()
{
	isShown = !isShown;
	// A drag cut off by hiding would otherwise go on, since move() tests only this flag.
	dragging = false;
}

bool Overview::press(const sf::Event &event, BoardView &view, bool helpShown)
{
	const int32_t x = event.mouseButton.x, y = event.mouseButton.y;
	if(!isShown || helpShown || !OverviewMap::area().contains(x, y))
		return false;
	// Every button's press on the map is the map's; only the left one moves
	// the view.
	if(event.mouseButton.button == sf::Mouse::Left)
	{
		dragging = true;
		centreView(view, x, y);
	}
	return true;
}

void Overview::move(int32_t x, int32_t y, BoardView &view)
{
	if(dragging)
		centreView(view, x, y);
}

bool Overview::release(const sf::Event &event)
{
	// A release that ends no map drag gives false, leaving it to the caller.
	if(!dragging || event.mouseButton.button != sf::Mouse::Left)
		return false;
	dragging = false;
	return true;
}

bool Overview::holdsPointer(int32_t x, int32_t y, bool helpShown) const
{
	// A drag begun on the map keeps the pointer even after it leaves the map's area.
	return isShown && !helpShown && (dragging || OverviewMap::area().contains(x, y));
}

void Overview::centreView(BoardView &view, int32_t windowX, int32_t windowY)
{
	// A drag beyond the map's edge keeps to the map's edge.
	const sf::Vector2f target = OverviewMap::cellAt(windowX, windowY);
	const sf::Vector2f middle = view.cellAt(ScreenLayout::boardAreaWidth / 2.f,
		ScreenLayout::boardAreaHeight / 2.f);
	// With column 20 in the middle and column 30 pointed at, the view is moved by -10 columns.
	view.moveBy(middle.x - target.x, middle.y - target.y);
}

const SelectionFrames *Overview::prepare(const MatchScreen &screen) const
{
	// Null means there are no frames to draw; the census then keeps its earlier counts.
	if(!isShown || screen.helpShown())
		return nullptr;
	census.take(screen.match(), screen.view(), screen.controlledSide());
	return &census.frames();
}

void Overview::drawFrames(sf::RenderTarget &target, const SelectionFrames &selection, bool plainly) const
{
	marks.drawFrames(target, selection, !plainly);
}

void Overview::draw(sf::RenderTarget &target, const MatchScreen &screen) const
{
	const Match &match = screen.match();
	// Comes before the visibility test, so the end is noted even while the overview is hidden.
	matchWords.noteEnd(match, screen.playingTime());
	if(!isShown || screen.helpShown())
		return;

	const Side player = screen.controlledSide();
	const sf::Font &font = screen.panel().font();
	const std::vector<CellRect> &destinations = census.destinations();
	// Over the board first, then over the panel.
	marks.drawDestinations(target, screen.view(), destinations);
	matchWords.draw(target, match, player, screen.paused(), font);
	panelTags.draw(target, match, player, census.selectedCounts(), font);
	boardMap.draw(target, match, screen.view(), player, destinations, font);
}
