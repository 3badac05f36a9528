#pragma once

#include "board/Piece.h"
#include "foundation/PausableClock.h"
#include "foundation/SteadyTime.h"
#include "screen/ControlGroupKeys.h"
#include "screen/ReplayBanner.h"
#include "screen/board/BoardPicture.h"
#include "screen/board/BoardView.h"
#include "screen/board/PieceDrawing.h"
#include "screen/graphs/MatchGraphs.h"
#include "screen/overview/Overview.h"
#include "screen/overview/WatcherCard.h"
#include "screen/panel/ControlPanel.h"
#include "session/SaveFormat.h"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <cstdint>
#include <memory>
#include <string>

class Match;
class MatchSession;
class MatchStats;
class ReplayPlayer;
class ReplayWatch;
class SharedMatch;
class StepPace;
class SteadySteps;
struct Order;
namespace sf { class Event; }

// The MatchScreen is the player's window on a match: it turns keyboard and
// mouse events into the match's orders (for the side the player commands) and
// into changes of the view (zoom, scrolling, help, pause, the side switch),
// asks its session to advance the match one step a frame unless paused or
// over, and draws it. The match itself knows nothing of the screen.
//
// Every order goes through give() to the session, which records it and
// applies it. A screen that watches a replay advances the session 1, 2, 4 or
// 8 steps a frame, and the session drops the player's own orders: only the
// view answers the player then. A match shared with another machine makes
// 60 steps a second of playing time, as the other machine lets it; Space
// pauses both, and the side switch is not to be had. A screen that plays
// steadily (against an opponent) makes the steps its pace makes due, 60 a
// second of playing time.
class MatchScreen : public sf::Drawable {
public:
	// The clock has run since the match began to load: the playing time
	// counts the loading. The session plays the match and must outlive the
	// screen; the screen seats the player on its side.
	MatchScreen(MatchSession &session, const PausableClock &clock);
	// A screen on a match of its own with a session of its own, as tests
	// and benchmarks build one.
	MatchScreen(Match &match, const PausableClock &clock);
	virtual ~MatchScreen();
	// Back to front: the board, the pieces, the drag rectangle, the panel
	// and what lies over it; the states handed in are ignored.
	virtual void draw(sf::RenderTarget &target, sf::RenderStates states) const override;
	// The same frame with every layer drawn whole and blended, the pieces as
	// their batch of triangles: the plain way, kept to check the frame
	// against.
	void drawPlainly(sf::RenderTarget &target) const;

	// One frame: texts, drag rectangle, scrolling and, unless paused or over,
	// one simulation step; then the frame is prepared.
	void update();
	// Prepares what the next draw shows from the match and the screen as
	// they stand (the pieces laid out, the overview's look over them, its map
	// and notes): drawing only hands pixels over and draws. The update ends
	// with it; whoever changes the match or the screen between an update and
	// a draw (a test, a benchmark) calls it before drawing.
	void prepareFrame();
	// A keyboard or mouse event of the window.
	void handleEvent(const sf::Event &event);
	// Runs the panel command of that name; names that are no command do
	// nothing.
	void runCommand(const std::string &name);
	// Hands the player the other side.
	void switchControl();
	// Shows or hides the overview, as M does: the game starts with it as the
	// player's settings keep it.
	void showOverview(bool shown);
	// Hands the player's order to the session. Gives how many pieces left
	// the board. While watching a replay, or before a shared match has
	// started or after it was broken off, does nothing.
	int32_t give(const Order &order);

	// The match's record, which the graphs (key G, and by themselves at the
	// end) are drawn from; null for none, and then they never show. It must
	// outlive the screen.
	void setRecord(const MatchStats *stats) { record = stats; }
	// With a commander on the other side, the player's selections of cells
	// leave that side's marks alone instead of clearing them.
	void keepOtherSelections(bool keep) { keepsOtherSelections = keep; }
	// The session watches a replay: from now on the screen steps it at the
	// speed the player sets, jumps it on at PageDown and back at PageUp and
	// Home (to the start), shows the banner that says so (with the
	// recording's last step, -1 when not known) and how the replay stopped.
	void watch(int32_t lastStep = -1);
	// Steps a frame while watching: 1, 2, 4 or 8; 0 when not watching.
	int32_t replaySpeed() const;
	// The match is shared with another machine from now on, which must
	// outlive the screen; its pace reads the time source (the steady clock
	// for none).
	void share(SharedMatch &shared, SteadyTime::Source clock = nullptr);
	bool shared() const { return sharedMatch != nullptr; }
	// A joiner's screen until the host's match arrives: the card over the
	// emblem and the map's card say whom it joins (the host as given), not
	// the side of a match that is not the one to be played.
	void showJoining(const std::string &host);
	// The side's pieces on the board, counted now: what the panel shows
	// before the match's first step has counted them.
	static int32_t livePieces(const Match &match, Side side);
	// The match is played from now on at 60 steps a second of playing time
	// whatever the frame rate, from the moment the opening help picture is
	// closed (SteadySteps); the pace reads the time source, the steady
	// clock for none.
	void playSteadily(SteadyTime::Source clock = nullptr);
	bool steady() const { return steadySteps != nullptr; }
	// The replay watched, or null.
	const ReplayPlayer *replayPlayer() const;

	// Says something over the board (and over the help picture) for a few
	// seconds: a save written, a load refused; a fault in red.
	void tell(const std::string &text, bool fault = false);
	// How the window stands, as a save keeps it: the board's zoom and
	// place, the help picture, the pause and the playing time.
	SaveView saveView() const;
	// Takes a saved view over: the board's zoom and place, the help picture
	// and the pause, and shows what a saved match's last step left (the
	// counts, the result and the graphs of a match that ended). The playing
	// time is the clock's, which the screen was given.
	void restoreView(const SaveView &view);

	// The cells a drag between two board points spans, both ends included.
	static CellRect dragCells(float x0, float y0, float x1, float y1);

	const Match &match() const { return shownMatch; }
	Side controlledSide() const { return playerSide; }
	bool paused() const { return isPaused; }
	bool helpShown() const { return showHelp; }
	bool selecting() const { return isSelecting; }
	bool ordering() const { return isOrdering; }
	int32_t frameCount() const { return framesCounted; }
	const BoardView &view() const { return boardView; }
	const BoardPicture &picture() const { return boardPicture; }
	const PieceDrawing &pieceDrawing() const { return pieceDrawer; }
	const ControlPanel &panel() const { return controlPanel; }
	const sf::RectangleShape &dragRectangle() const { return dragFrame; }
	const PausableClock &clock() const { return matchClock; }
	// How long the match has been played: the clock's time, or, while a
	// replay is watched at any speed or the match is played steadily, the
	// match's own steps at 60 a second.
	sf::Time playingTime() const;
	const Overview &overview() const { return overviewLayer; }
	const WatcherCard &watcherBadge() const { return watcherCard; }
	const MatchGraphs &graphs() const { return graphsLayer; }
	const ReplayBanner &banner() const { return replayBanner; }
	const MatchStats *stats() const { return record; }

private:
	void press(const sf::Event &event);
	void release(const sf::Event &event);
	// Home and End: the view to the side's king, as far as its clamp lets
	// it.
	void centreOnKing(Side side);
	// Shift turns a right drag into a rally.
	static bool shiftHeld();
	// The order a selection of cells becomes for the player side.
	Order selectOrder(const CellRect &cells) const;
	void togglePause();
	// While watching: PageDown plays the replay 600 steps on at once,
	// PageUp takes it 600 back, Home back to its start; the panel, the
	// board and the overview follow.
	void jumpReplay(sf::Keyboard::Key key);
	// A digit: with Control it makes the selection that group, without it
	// selects the group, and pressed twice brings the view to the group.
	void pressGroupKey(int32_t group, bool control);
	void updateDragRectangle();
	// The step of the frame: one step of the match, the replay's steps, or
	// the steps of a shared match that are due and allowed.
	void stepMatch();
	// A shared match's pause, pace and notice, before the frame's steps.
	void followSharedMatch();
	void showNotice(const std::string &text);
	// What both constructors do once the session is known.
	void setUp();
	// The graphs over everything else, while they show.
	void drawGraphs(sf::RenderTarget &target, bool plainly) const;
	// Whether the graphs stand lower, under the overview's words at the end.
	bool graphsUnderWords() const;
	// The board area less what the graphs' panel covers while it shows.
	sf::FloatRect boardAreaShown() const;

private:
	std::unique_ptr<MatchSession> ownSession;
	MatchSession &session;
	const Match &shownMatch;
	PausableClock matchClock;
	BoardView boardView;
	BoardPicture boardPicture;
	PieceDrawing pieceDrawer;
	// The frame's pieces as laid out.
	PieceBatch pieceBatch;
	ControlPanel controlPanel;
	// Key M: drawn over the rest, and only while on.
	Overview overviewLayer;
	// Over the emblem while the match is watched, not played.
	WatcherCard watcherCard;
	// Key G, and at the end: over the overview, and only while shown.
	MatchGraphs graphsLayer;
	const MatchStats *record = nullptr;
	bool graphsPrepared = false;

	int32_t framesCounted = 0;
	bool isPaused = false;
	// The board picture is to be uploaded once while paused or over.
	bool boardRefreshRequested = true;
	int32_t mouseX = 400;
	int32_t mouseY = 400;
	bool mouseInWindow = true;
	Side playerSide = Side::White;
	// Where the drag began, in board cells with fractions.
	float dragStartX = 0.f;
	float dragStartY = 0.f;
	sf::RectangleShape dragFrame;
	bool isSelecting = false;
	bool isOrdering = false;
	bool showHelp = true;

	bool keepsOtherSelections = false;
	std::unique_ptr<ReplayWatch> replayWatch;
	// How long the message has shown, while it does.
	sf::Clock messageClock;
	bool messageShown = false;

	SharedMatch *sharedMatch = nullptr;
	SteadyTime::Source now = nullptr;
	std::unique_ptr<StepPace> pace;
	// When the match began to wait for the other machine's orders with a
	// step due; -1 while it does not.
	int64_t heldSince = -1;
	// Until when Tab's notice stands; the notice shown now.
	int64_t tabNoticeUntil = -1;
	std::string shownNotice;

	ReplayBanner replayBanner;
	ControlGroupKeys groupKeys;
	std::unique_ptr<SteadySteps> steadySteps;
	// The help picture shown at the start has been closed.
	bool openingHelpClosed = false;
};
