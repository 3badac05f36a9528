#include "screen/overview/Overview.h"

#include "match/KingThreat.h"
#include "match/Match.h"
#include "screen/FrameDescription.h"
#include "screen/RallyOrders.h"
#include "screen/board/BoardView.h"

#include <SFML/Window/Event.hpp>

void Overview::toggle()
{
	isShown = !isShown;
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
	if(!dragging || event.mouseButton.button != sf::Mouse::Left)
		return false;
	dragging = false;
	return true;
}

bool Overview::holdsPointer(int32_t x, int32_t y, bool helpShown) const
{
	return isShown && !helpShown && (dragging || OverviewMap::area().contains(x, y));
}

void Overview::centreView(BoardView &view, int32_t windowX, int32_t windowY)
{
	// A drag beyond the map's edge keeps to the map's edge.
	view.centreOn(OverviewMap::cellAt(windowX, windowY));
}

void Overview::prepare(const FrameDescription &frame, const sf::Font &font)
{
	const Match &match = frame.match;
	matchWords.noteEnd(match, frame.playingTime);
	showing = isShown && !frame.helpShown;
	framesShown = false;
	// The threat is watched whether or not it shows: switched on in the
	// middle of one, the overview tells it as it stands.
	const Side player = frame.player;
	threats.look(player, !match.over() && KingThreat::of(match, player).threatened(), frame.playingTime);
	if(!showing)
		return;

	census.take(match, frame.view, player);
	const std::vector<CellRect> &destinations = census.destinations();
	marks.prepareDestinations(frame.view, destinations);
	const std::vector<CellRect> rallies = RallyOrders::shown(match, player);
	marks.prepareRallies(frame.view, rallies);
	matchWords.prepare(match, player, frame.paused, font, frame.panelLines);
	// The warning is for a match under way: at the end the result stands
	// alone, even where the playing time stopped with the notice's seconds.
	matchWords.prepareThreat(threats.noticeShown() && !match.over(), font);
	panelTags.prepare(PanelNotes::shownFor(match, player, census.selectedCounts(), font));
	boardMap.prepare(match, frame.view, player, destinations, rallies, threats.flashLit(), font);
}

const SelectionFrames *Overview::selectionFrames() const
{
	return showing ? &census.frames() : nullptr;
}

void Overview::prepareFrames()
{
	framesShown = showing;
	if(framesShown)
		marks.prepareFrames(census.frames(), true);
}

void Overview::drawFrames(sf::RenderTarget &target) const
{
	if(framesShown)
		marks.drawFrames(target);
}

void Overview::drawFramesPlainly(sf::RenderTarget &target) const
{
	if(showing)
		BoardMarks::drawFramesPlainly(target, census.frames());
}

void Overview::draw(sf::RenderTarget &target) const
{
	if(!showing)
		return;
	// Over the board first, then over the panel.
	marks.drawDestinations(target);
	matchWords.draw(target);
	panelTags.draw(target);
	boardMap.draw(target);
}
