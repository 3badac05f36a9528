#pragma once

#include "board/Piece.h"
#include "screen/board/SelectionFrames.h"
#include "screen/overview/BoardMarks.h"
#include "screen/overview/MatchNotes.h"
#include "screen/overview/OverviewCensus.h"
#include "screen/overview/OverviewMap.h"
#include "screen/overview/PanelNotes.h"
#include "screen/overview/ThreatWatch.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <cstdint>
#include <string>
#include <vector>

class BoardView;
struct FrameDescription;
namespace sf { class Event; }

// The Overview is what the player switches on with M over the usual screen:
// the map of the whole board, the destinations and the selection marked on
// the board, the count of selected pieces and the next prices beside each
// type's group, "PAUSED", a warning while enemies are near the player's
// king, and at the end whether the player won and how long the match lasted. It only reads the match; its one effect is moving the
// view when the player points at the map.
//
// While it is off, or the help picture covers the window, it draws nothing
// and lets every mouse event through, so the screen is what it would be
// without it.
class Overview {
public:
	void toggle();
	bool shown() const { return isShown; }

	// A press on the map while it shows: a left press moves the view there
	// and starts a drag that keeps moving it. True when the press was the
	// map's, which then neither selects nor runs a Button.
	bool press(const sf::Event &event, BoardView &view, bool helpShown);
	// The mouse moved: during a map drag the view follows.
	void move(int32_t x, int32_t y, BoardView &view);
	// True when the release ended a map drag, and so belongs to the map.
	bool release(const sf::Event &event);
	// Whether the pointer at that window point is the map's: the window
	// edges do not scroll the view under it.
	bool holdsPointer(int32_t x, int32_t y, bool helpShown) const;
	bool draggingMap() const { return dragging; }

	// Prepares the frame: notes when the match ended, and, while on and not
	// under the help picture, looks over the player's pieces once (the
	// destinations, the counts, the frames) and lays out the marks, the
	// words, the notes and the map.
	void prepare(const FrameDescription &frame, const sf::Font &font);
	// The match went back to an earlier step (a replay's viewer): the
	// threats seen after it are forgotten, and one at the step it went to
	// is told anew.
	void wentBack() { threats = ThreatWatch(); }
	// The frames of the player's selected pieces in this frame, to be
	// painted with the pieces; none while off or under the help picture.
	const SelectionFrames *selectionFrames() const;
	// Prepares those frames to be drawn by themselves right after the
	// pieces, when the pieces' layer did not take them.
	void prepareFrames();
	// Those frames as prepared; "plainly" as rectangles laid out at once.
	void drawFrames(sf::RenderTarget &target) const;
	void drawFramesPlainly(sf::RenderTarget &target) const;
	// Everything else, over the screen's own layers, as prepared; nothing
	// while off or under the help picture.
	void draw(sf::RenderTarget &target) const;

	// The destinations found by the last look over the pieces.
	const std::vector<CellRect> &markedDestinations() const { return census.destinations(); }
	const OverviewMap &map() const { return boardMap; }
	// The map's card names the side shown as watched, not commanded.
	void captionWatched(bool watched) { boardMap.captionWatched(watched); }
	// A joiner's map card names the host it joins until the match arrives.
	void captionJoining(const std::string &host) { boardMap.captionJoining(host); }
	const PanelNotes &panelNotes() const { return panelTags; }
	const MatchNotes &matchNotes() const { return matchWords; }
	const ThreatWatch &threatWatch() const { return threats; }

	// Centres the view on the board point of the map pixel under that window
	// point, as far as the view's clamp lets it.
	static void centreView(BoardView &view, int32_t windowX, int32_t windowY);

private:
	bool isShown = false;
	bool dragging = false;
	// Whether the frame prepared last shows the overview, and its frames by
	// themselves.
	bool showing = false;
	bool framesShown = false;
	OverviewMap boardMap;
	BoardMarks marks;
	PanelNotes panelTags;
	MatchNotes matchWords;
	OverviewCensus census;
	ThreatWatch threats;
};
