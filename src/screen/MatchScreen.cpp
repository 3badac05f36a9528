#include "screen/MatchScreen.h"

#include "match/Match.h"
#include "match/MatchObserver.h"
#include "match/Order.h"
#include "match/PlayingTime.h"
#include "screen/FrameDescription.h"
#include "screen/KeyState.h"
#include "screen/RallyOrders.h"
#include "screen/SteadySteps.h"
#include "screen/ReplayWatch.h"
#include "screen/ScreenLayout.h"
#include "screen/SharedMatch.h"
#include "screen/overview/BoardMarks.h"
#include "screen/WindowSize.h"
#include "screen/panel/ButtonList.h"
#include "session/MatchSession.h"
#include "session/ReplayPlayer.h"
#include "session/StepPace.h"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cmath>

namespace {
	// The pace a match is played at: a step a frame on a display of 60
	// frames a second.
	const int64_t stepsPerSecond = PlayingTime::stepsPerSecond;
	// Long enough to read a file's name.
	const float messageSeconds = 4.f;
	// A shared match that waited for the other machine catches up this many
	// steps at most: a long wait is not followed by a rush.
	const int32_t catchUpSteps = 6;
	// A watcher that fell behind the players catches up this many steps a
	// frame at most.
	const int32_t watcherSteps = 8;
	// How long the match waits for the other machine before the screen
	// says so, and how long Tab's notice stands.
	const int64_t waitShownAfter = 500000;
	const int64_t tabNoticeFor = 2000000;
	const char *const waitingText = "Waiting for the other player";
	const char *const tabText = "Each player keeps a side in a network match";
}

MatchScreen::MatchScreen(MatchSession &session, const PausableClock &clock)
	: session(session), shownMatch(session.match()), matchClock(clock)
{
	setUp();
}

MatchScreen::MatchScreen(Match &match, const PausableClock &clock)
	: ownSession(new MatchSession(match)), session(*ownSession), shownMatch(match), matchClock(clock)
{
	setUp();
}

void MatchScreen::setUp()
{
	// A saved session brings the side its player held.
	playerSide = session.playerSide();
	session.seatPlayer(playerSide);
	if(playerSide != Side::White)
		controlPanel.showSide(playerSide);
	dragFrame.setFillColor(sf::Color::Transparent);
	dragFrame.setOutlineThickness(2.f);
	controlPanel.refreshLabels(shownMatch, playerSide);
	prepareFrame();
}

MatchScreen::~MatchScreen() = default;

CellRect MatchScreen::dragCells(float x0, float y0, float x1, float y1)
{
	float left = std::min(x0, x1), right = std::max(x0, x1);
	float top = std::min(y0, y1), bottom = std::max(y0, y1);
	CellRect cells;
	cells.left = static_cast<int32_t>(std::trunc(left));
	cells.top = static_cast<int32_t>(std::trunc(top));
	cells.width = static_cast<int32_t>(std::trunc(right)) + 1 - cells.left;
	cells.height = static_cast<int32_t>(std::trunc(bottom)) + 1 - cells.top;
	return cells;
}

void MatchScreen::update()
{
	++framesCounted;
	if(messageShown && messageClock.getElapsedTime().asSeconds() > messageSeconds)
	{
		controlPanel.showMessage("", false);
		messageShown = false;
	}

	// The texts show the match as it stands before this frame's step.
	int64_t seconds = static_cast<int64_t>(playingTime().asSeconds());
	controlPanel.setClock(seconds, shownMatch.steps(), playerSide);
	controlPanel.setMoney(playerSide, shownMatch.money(playerSide));
	updateDragRectangle();

	// Scrolling works while paused and after the end of the match.
	boardView.scrollByKeyboard();
	if(mouseInWindow && !overviewLayer.holdsPointer(mouseX, mouseY, showHelp))
		boardView.scrollByEdges(mouseX, mouseY);

	openingHelpClosed = openingHelpClosed || !showHelp;
	if(steadySteps)
		steadySteps->follow(openingHelpClosed, isPaused || shownMatch.over());
	if(sharedMatch)
		followSharedMatch();
	if(isPaused || shownMatch.over() || (replayWatch && !replayWatch->player().playing())
		|| (sharedMatch && !sharedMatch->playing()))
	{
		// The match stands still; the picture is uploaded once if a pause
		// toggle, a sale or the end asked for it.
		if(boardRefreshRequested)
		{
			boardPicture.refresh(shownMatch.board(), playerSide);
			boardRefreshRequested = false;
		}
	}
	else
	{
		const int32_t before = shownMatch.steps();
		stepMatch();
		controlPanel.setCounts(shownMatch.counted(Side::White), shownMatch.counted(Side::Black));
		if(shownMatch.over())
		{
			controlPanel.showResult(shownMatch.result());
			// The match told in graphs, under the result.
			if(record)
				graphsLayer.show();
		}
		// A replay may make several steps a frame: the picture is uploaded
		// whenever they passed a fifth step.
		if(BoardPicture::refreshDue(before, shownMatch.steps()))
			boardPicture.refresh(shownMatch.board(), playerSide);
	}

	// What the frame shows, once everything it shows is known.
	prepareFrame();
}

void MatchScreen::prepareFrame()
{
	const FrameDescription frame{shownMatch, boardView, playerSide, isPaused, showHelp, playingTime(),
		framesCounted, controlPanel.linesBox()};
	overviewLayer.prepare(frame, controlPanel.font());

	// Pieces wholly under the panel's opaque strips need not be drawn. Off
	// whole pixels, where a pixel's middle may lie on a piece's edge, the
	// renderer may split such pixels by how the batch is cut into pieces
	// of work: the batch is then left as it always was. Laid out for the
	// window as the game sizes it, one unit a pixel.
	// The overview's frames around the selected pieces come right after the
	// pieces; at the widest zoom the pieces' layer paints them too.
	const sf::FloatRect window(0.f, 0.f, static_cast<float>(windowSize.x), static_cast<float>(windowSize.y));
	// The graphs over everything else, while they show.
	graphsPrepared = record && !showHelp && graphsLayer.prepare(*record, graphsUnderWords(), controlPanel.font());
	const sf::FloatRect boardArea = boardAreaShown();
	const bool within = controlPanel.hidesAroundBoard(window) && boardView.onWholePixels();
	pieceDrawer.layOut(pieceBatch, shownMatch, boardView, framesCounted, playerSide, overviewLayer.selectionFrames(),
		within ? &boardArea : nullptr);
	if(!pieceBatch.framesTaken)
		overviewLayer.prepareFrames();
	// Above the graphs while they show.
	if(replayWatch)
		replayBanner.prepare(ReplayBanner::text(shownMatch.steps(), replayWatch->lastStep(), replayWatch->speed(),
			isPaused), controlPanel.font(), boardArea.top + boardArea.height);
}

void MatchScreen::stepMatch()
{
	if(sharedMatch && sharedMatch->watched())
	{
		// The steps due at the pace, and while behind the players more, up
		// to a frame's most; the pace counts only those it was due.
		for(int32_t made = 0; made < watcherSteps && session.running() && !session.held(); ++made)
		{
			if(pace->due() > 0)
				pace->stepMade();
			else if(!sharedMatch->behind())
				break;
			session.advance();
		}
		return;
	}
	if(sharedMatch)
	{
		while(pace->due() > 0 && session.running() && !session.held())
		{
			session.advance();
			pace->stepMade();
		}
		return;
	}
	if(steadySteps)
	{
		for(int32_t due = steadySteps->dueThisFrame(); due > 0 && session.running(); --due)
		{
			session.advance();
			steadySteps->stepMade();
		}
		return;
	}
	if(!replayWatch)
	{
		session.advance();
		return;
	}
	const bool stopped = replayWatch->stepFrame();
	// The replay's orders change what each type has bought and picked: the
	// panel shows it as the game did when the orders were given.
	controlPanel.refreshLabels(shownMatch, playerSide);
	if(stopped)
	{
		controlPanel.showNotice(replayWatch->stopped(shownMatch));
		// The picture shows the very step it stopped at.
		boardRefreshRequested = true;
	}
}

void MatchScreen::watch(int32_t lastStep)
{
	replayWatch.reset(new ReplayWatch(session, lastStep));
}

void MatchScreen::jumpReplay(sf::Keyboard::Key key)
{
	bool stopped = false;
	if(key == sf::Keyboard::PageDown)
		stopped = replayWatch->jumpForward();
	else
	{
		if(!(key == sf::Keyboard::Home ? replayWatch->jumpToStart() : replayWatch->jumpBack()))
			return;
		// The match is where it was at that step: what was said of the
		// steps after it no longer holds.
		overviewLayer.wentBack();
		controlPanel.showNotice("");
		stopped = !replayWatch->player().playing();
	}
	// What the steps changed shows at once, paused or not.
	controlPanel.refreshLabels(shownMatch, playerSide);
	controlPanel.setCounts(shownMatch.counted(Side::White), shownMatch.counted(Side::Black));
	boardPicture.refresh(shownMatch.board(), playerSide);
	if(shownMatch.over())
	{
		controlPanel.showResult(shownMatch.result());
		if(record)
			graphsLayer.show();
	}
	if(stopped)
		controlPanel.showNotice(replayWatch->stopped(shownMatch));
}

void MatchScreen::playSteadily(SteadyTime::Source clock)
{
	steadySteps.reset(new SteadySteps(stepsPerSecond, clock));
}

void MatchScreen::share(SharedMatch &shared, SteadyTime::Source clock)
{
	sharedMatch = &shared;
	now = SteadyTime::orSteady(clock);
	pace.reset(new StepPace(stepsPerSecond, clock));
	// A watcher commands no side: the emblem and the map's card say which
	// is shown.
	if(shared.watched())
		watcherCard.layOut(playerSide, controlPanel.font());
	overviewLayer.captionWatched(shared.watched());
	// The counts stand while the match waits for the other machine, before
	// its first step as after a save's.
	if(shownMatch.steps() == 0)
		controlPanel.setCounts(livePieces(shownMatch, Side::White), livePieces(shownMatch, Side::Black));
	else
		controlPanel.setCounts(shownMatch.counted(Side::White), shownMatch.counted(Side::Black));
	// A network match opens on the board, where its notices stand.
	showHelp = false;
}

void MatchScreen::showJoining(const std::string &host)
{
	watcherCard.layOutJoining(host, controlPanel.font());
	overviewLayer.captionJoining(host);
}

int32_t MatchScreen::livePieces(const Match &match, Side side)
{
	int32_t live = 0;
	for(const Piece &piece : match.pieces())
		live += !piece.dead && piece.side == side;
	return live;
}

// Both machines keep the same pace and stand still together: the pause is
// the other machine's as much as this one's, and a step waits until the
// other machine's orders for it are in.
void MatchScreen::followSharedMatch()
{
	const int64_t time = now();
	const bool playing = sharedMatch->playing();
	const bool pausedNow = playing && sharedMatch->paused();
	if(pausedNow != isPaused)
	{
		isPaused = pausedNow;
		boardRefreshRequested = true;
	}
	if(playing && !pace->started())
		pace->start();
	if(pausedNow)
		pace->pause();
	else
		pace->resume();

	const bool waiting = playing && !pausedNow && !shownMatch.over() && pace->due() > 0 && session.held();
	if(!waiting)
		heldSince = -1;
	else
	{
		if(heldSince < 0)
			heldSince = time;
		pace->catchUpAtMost(catchUpSteps);
	}

	std::string text = sharedMatch->notice();
	if(text.empty() && heldSince >= 0 && time - heldSince >= waitShownAfter)
		text = waitingText;
	if(text.empty() && time < tabNoticeUntil)
		text = tabText;
	showNotice(text);
}

void MatchScreen::showNotice(const std::string &text)
{
	if(text == shownNotice)
		return;
	shownNotice = text;
	controlPanel.showNotice(text);
}

sf::Time MatchScreen::playingTime() const
{
	// A shared match's time is its steps: both machines show the same; so
	// is a steady one's.
	if(!replayWatch && !sharedMatch && !steadySteps)
		return matchClock.elapsed();
	return sf::microseconds(int64_t(shownMatch.steps()) * 1000000 / stepsPerSecond);
}

int32_t MatchScreen::replaySpeed() const
{
	return replayWatch ? replayWatch->speed() : 0;
}

const ReplayPlayer *MatchScreen::replayPlayer() const
{
	return replayWatch ? &replayWatch->player() : nullptr;
}

void MatchScreen::tell(const std::string &text, bool fault)
{
	controlPanel.showMessage(text, fault);
	messageClock.restart();
	messageShown = !text.empty();
}

SaveView MatchScreen::saveView() const
{
	SaveView view;
	view.zoom = boardView.zoomLevel();
	view.x = boardView.position().x;
	view.y = boardView.position().y;
	view.helpShown = showHelp;
	view.paused = isPaused;
	view.playingMilliseconds = playingTime().asMicroseconds() / 1000;
	return view;
}

void MatchScreen::restoreView(const SaveView &view)
{
	boardView.place(view.zoom, sf::Vector2f(view.x, view.y));
	showHelp = view.helpShown;
	if(view.paused != isPaused)
		togglePause();
	// What the panel shows after a step, for a match that made its steps
	// before this screen: the counts, and the result of a match that ended.
	controlPanel.setCounts(shownMatch.counted(Side::White), shownMatch.counted(Side::Black));
	if(shownMatch.over())
	{
		controlPanel.showResult(shownMatch.result());
		if(record)
			graphsLayer.show();
	}
	prepareFrame();
}

int32_t MatchScreen::give(const Order &order)
{
	// A shared match takes orders only while both machines play it: before
	// the start one would change this match alone.
	if(sharedMatch && (!sharedMatch->playing() || sharedMatch->watched()))
		return 0;
	// While a replay is watched the session takes none of the player's.
	return std::max(session.give(order), 0);
}

void MatchScreen::updateDragRectangle()
{
	if(!isSelecting && !isOrdering)
		return;
	float s = static_cast<float>(boardView.zoomFactor());
	sf::Vector2f origin = boardView.position();
	sf::Vector2f start(origin.x + s * dragStartX, origin.y + s * dragStartY);
	dragFrame.setPosition(start);
	// The size may be negative: the rectangle follows the mouse any way.
	dragFrame.setSize(sf::Vector2f(mouseX - start.x, mouseY - start.y));
	// A drag with Shift held sets a rally: it shows in the rally's colour.
	dragFrame.setOutlineColor(isSelecting ? sf::Color::Cyan : shiftHeld() ? BoardMarks::rallyColour : sf::Color::Red);
}

void MatchScreen::draw(sf::RenderTarget &target, sf::RenderStates) const
{
	const sf::RenderStates &states = sf::RenderStates::Default;
	const sf::View &view = target.getView();
	const sf::FloatRect shown(view.getCenter() - view.getSize() / 2.f, view.getSize());
	const bool straight = view.getRotation() == 0.f;

	// The help picture, opaque over all the window, hides every layer below.
	if(showHelp && straight && controlPanel.helpHides(shown))
	{
		controlPanel.drawHelpOnTop(target, shownMatch.over());
		return;
	}

	// The board picture is opaque: blending would only copy it, at a cost.
	// Where the panel's opaque strips will cover it, it need not be drawn
	// (nor will anything between them show there).
	const bool panelHides = straight && controlPanel.hidesAroundBoard(shown);
	// So does the graphs' panel.
	const sf::FloatRect boardArea = boardAreaShown();
	sf::Sprite board(boardView.placement());
	if(panelHides)
		board = boardView.placementWithin(boardArea);
	// Off whole pixels the fast way might round a pixel's middle on a cell's
	// edge to the other cell than the usual way does.
	if(board.getTextureRect().width > 0 && board.getTextureRect().height > 0)
		boardPicture.draw(target, board, sf::BlendNone, !boardView.onWholePixels());

	// The pieces as laid out for the frame, then the overview's frames
	// around the selected ones where the pieces' layer did not take them.
	pieceDrawer.draw(target, pieceBatch);
	overviewLayer.drawFrames(target);
	if(isSelecting || isOrdering)
		target.draw(dragFrame, states);
	controlPanel.draw(target, showHelp, shownMatch.over());
	if(!showHelp)
		watcherCard.draw(target);
	overviewLayer.draw(target);
	drawGraphs(target, false);
	if(replayWatch && !showHelp)
		replayBanner.draw(target);
}

void MatchScreen::drawPlainly(sf::RenderTarget &target) const
{
	const sf::RenderStates &states = sf::RenderStates::Default;
	boardPicture.draw(target, boardView.placement(), sf::BlendAlpha, true);
	pieceDrawer.drawAsTriangles(target, shownMatch, boardView, framesCounted, playerSide);
	overviewLayer.drawFramesPlainly(target);
	if(isSelecting || isOrdering)
		target.draw(dragFrame, states);
	controlPanel.drawPlainly(target, showHelp, shownMatch.over());
	if(!showHelp)
		watcherCard.draw(target);
	overviewLayer.draw(target);
	drawGraphs(target, true);
	if(replayWatch && !showHelp)
		replayBanner.draw(target);
}

bool MatchScreen::graphsUnderWords() const
{
	// At the end the overview's words stand under the banner: the graphs
	// go under them.
	return overviewLayer.shown() && shownMatch.over();
}

sf::FloatRect MatchScreen::boardAreaShown() const
{
	// The graphs' panel is opaque across the foot of the board area: the
	// board and the pieces need only be drawn above it.
	sf::FloatRect boardArea(ScreenLayout::boardArea());
	if(graphsPrepared)
		boardArea.height = static_cast<float>(MatchGraphs::area(graphsUnderWords()).top) - boardArea.top;
	return boardArea;
}

void MatchScreen::drawGraphs(sf::RenderTarget &target, bool plainly) const
{
	if(graphsPrepared)
		graphsLayer.draw(target, plainly);
}

void MatchScreen::handleEvent(const sf::Event &event)
{
	switch(event.type)
	{
		case sf::Event::KeyPressed:
			// Every press acts, automatic repeats included.
			if(event.key.code == sf::Keyboard::Slash)
				showHelp = !showHelp;
			else if(event.key.code == sf::Keyboard::Space)
			{
				if(sharedMatch)
					sharedMatch->togglePause();
				else
					togglePause();
			}
			else if(event.key.code == sf::Keyboard::Tab)
				switchControl();
			else if(event.key.code == sf::Keyboard::M)
				overviewLayer.toggle();
			else if(event.key.code == sf::Keyboard::G)
				graphsLayer.toggle();
			else if(event.key.code == sf::Keyboard::Delete)
			{
				// A sale while the match stands still must show at once.
				if(give(Order::sellPawns(playerSide)) > 0)
					boardRefreshRequested = true;
			}
			// Watching a replay, Home goes back to its start; End still
			// shows the other side's king.
			else if(replayWatch && (event.key.code == sf::Keyboard::PageDown || event.key.code == sf::Keyboard::PageUp
				|| event.key.code == sf::Keyboard::Home))
				jumpReplay(event.key.code);
			else if(event.key.code == sf::Keyboard::Home || event.key.code == sf::Keyboard::End)
				centreOnKing(event.key.code == sf::Keyboard::Home ? playerSide : otherSide(playerSide));
			else if(ControlGroupKeys::groupOf(event.key.code) != 0)
				pressGroupKey(ControlGroupKeys::groupOf(event.key.code), event.key.control);
			else if(replayWatch)
				replayWatch->handleKey(event.key.code);
			break;
		case sf::Event::MouseWheelMoved:
			boardView.zoomAt(event.mouseWheel.delta, event.mouseWheel.x, event.mouseWheel.y);
			break;
		case sf::Event::MouseButtonPressed:
			// A press on the overview's map only moves the view.
			if(!overviewLayer.press(event, boardView, showHelp))
				press(event);
			break;
		case sf::Event::MouseButtonReleased:
			if(!overviewLayer.release(event))
				release(event);
			break;
		case sf::Event::MouseMoved:
			mouseX = event.mouseMove.x;
			mouseY = event.mouseMove.y;
			controlPanel.hover(mouseX, mouseY);
			overviewLayer.move(mouseX, mouseY, boardView);
			break;
		case sf::Event::MouseEntered:
			mouseInWindow = true;
			break;
		case sf::Event::MouseLeft:
			mouseInWindow = false;
			break;
		default:
			break;
	}
}

void MatchScreen::togglePause()
{
	isPaused = !isPaused;
	if(isPaused)
		matchClock.pause();
	else
		matchClock.resume();
	// The steady pace stands still from the key on, not from the next frame.
	if(steadySteps)
		steadySteps->follow(openingHelpClosed, isPaused || shownMatch.over());
	boardRefreshRequested = true;
}

void MatchScreen::press(const sf::Event &event)
{
	if(event.mouseButton.button == sf::Mouse::Left)
	{
		// A click acts on the Buttons hovered at the last mouse move; where
		// rectangles overlap, every hovered one runs, in list order.
		std::vector<std::string> commands = controlPanel.hoveredCommands();
		for(const std::string &command : commands)
			runCommand(command);
		if(commands.empty())
		{
			isSelecting = true;
			isOrdering = false;
		}
	}
	else if(event.mouseButton.button == sf::Mouse::Right)
	{
		isSelecting = false;
		isOrdering = true;
	}

	// Any press during a drag moves the drag's start to the press point.
	if(isSelecting || isOrdering)
	{
		sf::Vector2f cell = boardView.cellAt(static_cast<float>(event.mouseButton.x),
			static_cast<float>(event.mouseButton.y));
		dragStartX = cell.x;
		dragStartY = cell.y;
	}
	controlPanel.refreshLabels(shownMatch, playerSide);
}

void MatchScreen::pressGroupKey(int32_t group, bool control)
{
	if(control)
	{
		give(Order::groupSet(playerSide, group));
		return;
	}
	give(Order::groupSelect(playerSide, group));
	// Watching a replay, the view still goes to the groups its orders made.
	sf::Vector2f centre;
	if(groupKeys.pressAgain(group, keyPressTime()) && ControlGroupKeys::centreOf(shownMatch, playerSide, group, centre))
		boardView.centreOn(centre);
}

void MatchScreen::centreOnKing(Side side)
{
	// A fallen king's record keeps the cell it fell on.
	const int32_t slot = shownMatch.kingSlot(side);
	if(slot < 0 || static_cast<size_t>(slot) >= shownMatch.pieces().size())
		return;
	const Piece &king = shownMatch.piece(slot);
	boardView.centreOn(sf::Vector2f(king.x + .5f, king.y + .5f));
}

bool MatchScreen::shiftHeld()
{
	return keyIsPressed(sf::Keyboard::LShift) || keyIsPressed(sf::Keyboard::RShift);
}

Order MatchScreen::selectOrder(const CellRect &cells) const
{
	return keepsOtherSelections ? Order::selectOwn(playerSide, cells) : Order::select(playerSide, cells);
}

void MatchScreen::release(const sf::Event &event)
{
	sf::Vector2f cell = boardView.cellAt(static_cast<float>(event.mouseButton.x),
		static_cast<float>(event.mouseButton.y));
	if(event.mouseButton.button == sf::Mouse::Left && isSelecting)
	{
		give(selectOrder(dragCells(dragStartX, dragStartY, cell.x, cell.y)));
		isSelecting = false;
	}
	else if(event.mouseButton.button == sf::Mouse::Right && isOrdering)
	{
		const CellRect cells = dragCells(dragStartX, dragStartY, cell.x, cell.y);
		if(shiftHeld())
			for(const Order &order : RallyOrders::forDrag(shownMatch, playerSide, cells))
				give(order);
		else
			give(Order::send(playerSide, cells));
		isOrdering = false;
	}
}

void MatchScreen::runCommand(const std::string &name)
{
	std::string type;
	if(name == "select_all")
		give(selectOrder(dragCells(0.f, 0.f, Board::width, Board::height)));
	else if(name == "switch_control")
		switchControl();
	else if(name == "help")
		showHelp = !showHelp;
	else if(!(type = typeOfCommand(name, "select_")).empty())
	{
		// Control narrows the selection to this type instead of replacing it.
		bool keep = keyIsPressed(sf::Keyboard::LControl) || keyIsPressed(sf::Keyboard::RControl);
		give(Order::selectType(playerSide, type, keep));
	}
	else if(!(type = typeOfCommand(name, "ai_")).empty())
		give(Order::forType(Order::Kind::StepBehaviour, playerSide, type));
	else if(!(type = typeOfCommand(name, "speed_")).empty())
		give(Order::forType(Order::Kind::BuySpeed, playerSide, type));
	else if(!(type = typeOfCommand(name, "block_")).empty())
		give(Order::forType(Order::Kind::BuyBlock, playerSide, type));
}

void MatchScreen::showOverview(bool shown)
{
	if(overviewLayer.shown() != shown)
		overviewLayer.toggle();
}

void MatchScreen::switchControl()
{
	// A watcher commands neither side: Tab shows the other.
	if(sharedMatch && sharedMatch->watched())
	{
		playerSide = otherSide(playerSide);
		controlPanel.showSide(playerSide);
		controlPanel.refreshLabels(shownMatch, playerSide);
		boardPicture.refresh(shownMatch.board(), playerSide);
		watcherCard.layOut(playerSide, controlPanel.font());
		return;
	}
	// The other side is the other player's.
	if(sharedMatch)
	{
		tabNoticeUntil = now() + tabNoticeFor;
		return;
	}
	playerSide = otherSide(playerSide);
	session.seatPlayer(playerSide);
	controlPanel.showSide(playerSide);
	controlPanel.refreshLabels(shownMatch, playerSide);
	// The covered cells change tint for the new player side, and show at
	// once, also while the match is paused.
	boardPicture.refresh(shownMatch.board(), playerSide);
}
