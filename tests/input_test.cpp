// The player's input: the drag state machine and its rectangles, the keys, the
// mouse wheel and moves, and the hand-over to the other side. The selection
// and order rules themselves are the match's, checked on its orders.

#include "PanelGame.h"

#include "match/MatchSetup.h"
#include "screen/ScreenLayout.h"
#include "screen/board/BoardPicture.h"
#include "screen/board/BoardView.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using namespace paneltest;

namespace {
	enum class DragState { Idle, Selecting, Ordering };
	enum class Action { LeftPress, LeftPressOnButton, RightPress, MiddlePress, LeftRelease, RightRelease, MiddleRelease };
	enum class Applied { Nothing, Selection, Order };

	const char *actionName(Action action)
	{
		switch(action)
		{
			case Action::LeftPress: return "left press";
			case Action::LeftPressOnButton: return "left press on a Button";
			case Action::RightPress: return "right press";
			case Action::MiddlePress: return "middle press";
			case Action::LeftRelease: return "left release";
			case Action::RightRelease: return "right release";
			case Action::MiddleRelease: return "middle release";
		}
		return "";
	}

	const char *stateName(DragState state)
	{
		return state == DragState::Idle ? "Idle" : state == DragState::Selecting ? "Selecting" : "Ordering";
	}

	struct DragCase {
		DragState from;
		Action action;
		DragState to;
		bool startMoves;
		bool commandRuns;
		Applied applied;
	};

	// A failure names the transition and the state it should end in.
	void PrintTo(const DragCase &c, std::ostream *out)
	{
		*out << stateName(c.from) << " + " << actionName(c.action) << " -> " << stateName(c.to);
	}

	// The case's name as one word: "SelectingThenLeftPressOnAButton".
	std::string dragCaseName(const ::testing::TestParamInfo<DragCase> &info)
	{
		std::string name = std::string(stateName(info.param.from)) + "Then";
		bool wordStart = true;
		for(const char *c = actionName(info.param.action); *c; ++c)
		{
			if(*c == ' ')
				wordStart = true;
			else
			{
				name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
				wordStart = false;
			}
		}
		return name;
	}

	using A = Action;
	using S = DragState;
	const DragCase dragCases[] = {
		{S::Idle, A::LeftPress, S::Selecting, true, false, Applied::Nothing},
		{S::Idle, A::LeftPressOnButton, S::Idle, false, true, Applied::Nothing},
		{S::Idle, A::RightPress, S::Ordering, true, false, Applied::Nothing},
		{S::Idle, A::MiddlePress, S::Idle, false, false, Applied::Nothing},
		{S::Idle, A::LeftRelease, S::Idle, false, false, Applied::Nothing},
		{S::Idle, A::RightRelease, S::Idle, false, false, Applied::Nothing},
		{S::Idle, A::MiddleRelease, S::Idle, false, false, Applied::Nothing},

		{S::Selecting, A::LeftPress, S::Selecting, true, false, Applied::Nothing},
		{S::Selecting, A::LeftPressOnButton, S::Selecting, true, true, Applied::Nothing},
		{S::Selecting, A::RightPress, S::Ordering, true, false, Applied::Nothing},
		{S::Selecting, A::MiddlePress, S::Selecting, true, false, Applied::Nothing},
		{S::Selecting, A::LeftRelease, S::Idle, false, false, Applied::Selection},
		{S::Selecting, A::RightRelease, S::Selecting, false, false, Applied::Nothing},
		{S::Selecting, A::MiddleRelease, S::Selecting, false, false, Applied::Nothing},

		{S::Ordering, A::LeftPress, S::Selecting, true, false, Applied::Nothing},
		{S::Ordering, A::LeftPressOnButton, S::Ordering, true, true, Applied::Nothing},
		{S::Ordering, A::RightPress, S::Ordering, true, false, Applied::Nothing},
		{S::Ordering, A::MiddlePress, S::Ordering, true, false, Applied::Nothing},
		{S::Ordering, A::LeftRelease, S::Ordering, false, false, Applied::Nothing},
		{S::Ordering, A::RightRelease, S::Idle, false, false, Applied::Order},
		{S::Ordering, A::MiddleRelease, S::Ordering, false, false, Applied::Nothing},
	};

	// The board is unzoomed at the window's corner: two pixels a cell, so
	// these points are cells (10, 15), (455, 355) and (50, 50).
	const int boardX = 20, boardY = 30;
	const int buttonX = 910, buttonY = 710;
	const int startX = 100, startY = 100;
}

class DragStateMachine : public PanelGame, public ::testing::WithParamInterface<DragCase> {
};

TEST_P(DragStateMachine, FollowsTheTransitionTable)
{
	const DragCase &c = GetParam();
	build("900 700 50 30 help\n");
	// Inside the drag from the start cell to the board cell: A, unselected.
	// Outside it: B, selected.
	int32_t a = place("Pawn", Side::White, 30, 30);
	int32_t b = place("Pawn", Side::White, 200, 200);
	piece(b).selected = true;

	if(c.from == DragState::Selecting)
		send(mousePress(sf::Mouse::Left, startX, startY));
	else if(c.from == DragState::Ordering)
		send(mousePress(sf::Mouse::Right, startX, startY));
	bool helpBefore = screen->helpShown();

	switch(c.action)
	{
		case Action::LeftPress:
			send(mousePress(sf::Mouse::Left, boardX, boardY));
			break;
		case Action::LeftPressOnButton:
			send(mouseMove(buttonX, buttonY));
			send(mousePress(sf::Mouse::Left, buttonX, buttonY));
			break;
		case Action::RightPress:
			send(mousePress(sf::Mouse::Right, boardX, boardY));
			break;
		case Action::MiddlePress:
			send(mousePress(sf::Mouse::Middle, boardX, boardY));
			break;
		case Action::LeftRelease:
			send(mouseRelease(sf::Mouse::Left, boardX, boardY));
			break;
		case Action::RightRelease:
			send(mouseRelease(sf::Mouse::Right, boardX, boardY));
			break;
		case Action::MiddleRelease:
			send(mouseRelease(sf::Mouse::Middle, boardX, boardY));
			break;
	}

	EXPECT_EQ(screen->selecting(), c.to == DragState::Selecting);
	EXPECT_EQ(screen->ordering(), c.to == DragState::Ordering);

	EXPECT_EQ(screen->helpShown(), c.commandRuns ? !helpBefore : helpBefore);

	EXPECT_EQ(match->piece(a).selected, c.applied == Applied::Selection);
	EXPECT_EQ(match->piece(b).selected, c.applied != Applied::Selection);
	const CellRect &destination = match->piece(b).destination;
	if(c.applied == Applied::Order)
		EXPECT_EQ(destination, (CellRect{10, 15, 41, 36}));
	else
		EXPECT_EQ(destination, CellRect());

	// A drag still under way shows its rectangle from its start, the press
	// point that started or last moved it; the next frame lays it out.
	if(c.to != DragState::Idle)
	{
		screen->update();
		sf::Vector2f start(startX, startY);
		if(c.startMoves)
			start = c.action == Action::LeftPressOnButton ? sf::Vector2f(buttonX, buttonY) : sf::Vector2f(boardX, boardY);
		EXPECT_EQ(screen->dragRectangle().getPosition(), start);
	}
}

INSTANTIATE_TEST_SUITE_P(EveryStateAndEvent, DragStateMachine, ::testing::ValuesIn(dragCases), dragCaseName);

using Input = PanelGame;

TEST_F(Input, EveryMousePressRefreshesTheLabels)
{
	build("900 700 50 30 no_such_command\n");
	struct Press {
		const char *label;
		sf::Mouse::Button button;
		bool onButton;
	};
	const Press presses[] = {
		{"left on the board", sf::Mouse::Left, false},
		{"left on a Button", sf::Mouse::Left, true},
		{"right", sf::Mouse::Right, false},
		{"middle", sf::Mouse::Middle, false},
		{"extra", sf::Mouse::XButton1, false},
	};
	int32_t rate = 500;
	for(const Press &press : presses)
	{
		SCOPED_TRACE(press.label);
		send(mouseMove(press.onButton ? buttonX : boardX, press.onButton ? buttonY : boardY));
		settings("King", Side::White).energyRate = ++rate;
		settings("Pawn", Side::White).blockChance = rate;
		send(mousePress(press.button, boardX, boardY));
		EXPECT_EQ(screen->panel().energyLabels()[0].getString(), std::to_string(rate));
		EXPECT_EQ(screen->panel().blockLabels()[5].getString(), std::to_string(rate));
	}
}

TEST_F(Input, ThePressPointIsTakenThroughTheZoomAndScroll)
{
	build();
	// Paused, so that the frame below only lays out the drag rectangle.
	send(keyPress(sf::Keyboard::Space));
	// Zoom factor 8, board scrolled so that cell (101, 50) is at the window's
	// corner: each wheel step keeps the cell under the mouse in place.
	send(mouseWheel(2, 300, 100));
	send(mouseWheel(2, 208, 200));
	ASSERT_EQ(screen->view().zoomFactor(), 8);
	ASSERT_EQ(screen->view().position(), sf::Vector2f(-808.f, -400.f));
	int32_t sent = place("Rook", Side::White, 113, 57);
	int32_t kept = place("Rook", Side::White, 114, 57);
	piece(sent).selected = true;

	// The press point is cell (113.5, 57.5); the rectangle starts there.
	send(mousePress(sf::Mouse::Right, 100, 60));
	screen->update();
	EXPECT_EQ(screen->dragRectangle().getPosition(), sf::Vector2f(100.f, 60.f));
	send(mouseRelease(sf::Mouse::Right, 103, 61));

	// A press and release within one cell send the selection to that cell.
	EXPECT_EQ(match->piece(sent).destination, (CellRect{113, 57, 1, 1}));
	EXPECT_EQ(match->piece(kept).destination, CellRect());
	EXPECT_TRUE(match->piece(sent).selected);
	EXPECT_FALSE(match->piece(kept).selected);
}

TEST_F(Input, AClickOnOneCellSelectsExactlyWhatStandsThere)
{
	build();
	int32_t there = place("Knight", Side::White, 10, 15);
	int32_t beside = place("Knight", Side::White, 11, 15);
	int32_t enemy = place("Knight", Side::Black, 10, 16);
	piece(beside).selected = true;
	piece(enemy).selected = true;

	send(mousePress(sf::Mouse::Left, 21, 31));
	send(mouseRelease(sf::Mouse::Left, 21, 31));
	EXPECT_TRUE(match->piece(there).selected);
	EXPECT_FALSE(match->piece(beside).selected);
	EXPECT_FALSE(match->piece(enemy).selected);

	// An empty cell clears the whole selection, the other side's marks too.
	piece(enemy).selected = true;
	send(mousePress(sf::Mouse::Left, 41, 41));
	send(mouseRelease(sf::Mouse::Left, 41, 41));
	for(const Piece &record : match->pieces())
		EXPECT_FALSE(record.selected) << "slot " << record.slot;
}

// The drag and the playing side of the screen act for the side it commands.
TEST_F(Input, DragsSelectAndOrderForThePlayersSide)
{
	build();
	for(Side side : {Side::White, Side::Black})
	{
		SCOPED_TRACE(sideName(side));
		playAs(side);
		int32_t own = place("Rook", side, 10, 15);
		int32_t enemy = place("Rook", otherSide(side), 11, 15);

		send(mousePress(sf::Mouse::Left, 19, 29));
		send(mouseRelease(sf::Mouse::Left, 23, 31));
		EXPECT_TRUE(match->piece(own).selected);
		EXPECT_FALSE(match->piece(enemy).selected);

		piece(enemy).selected = true;
		send(mousePress(sf::Mouse::Right, 100, 100));
		send(mouseRelease(sf::Mouse::Right, 100, 100));
		EXPECT_EQ(match->piece(own).destination, (CellRect{50, 50, 1, 1}));
		EXPECT_EQ(match->piece(enemy).destination, CellRect());

		MatchSetup(*match).removePiece(own);
		MatchSetup(*match).removePiece(enemy);
	}
}

namespace {
	struct CellsCase {
		const char *label;
		float x0, y0, x1, y1;
		CellRect cells;
	};

	const CellsCase cellsCases[] = {
		{"both end cells inside", 5.7f, 3.2f, 2.1f, 8.9f, {2, 3, 4, 6}},
		{"corners in either order", 2.1f, 8.9f, 5.7f, 3.2f, {2, 3, 4, 6}},
		{"other diagonal", 2.1f, 3.2f, 5.7f, 8.9f, {2, 3, 4, 6}},
		{"one cell", 3.4f, 7.9f, 3.6f, 7.1f, {3, 7, 1, 1}},
		{"one point", 3.0f, 7.0f, 3.0f, 7.0f, {3, 7, 1, 1}},
		{"the whole board and one more", 0.f, 0.f, 400.f, 280.f, {0, 0, 401, 281}},
		{"truncated toward zero", -0.5f, -0.5f, 0.5f, 0.5f, {0, 0, 1, 1}},
		{"above and left of the board", -5.5f, -3.2f, -1.5f, -1.2f, {-5, -3, 5, 3}},
		{"beyond the right edge", 401.2f, 10.f, 450.9f, 20.f, {401, 10, 50, 11}},
		{"off the board above and left", -20.f, -20.f, -5.f, -5.f, {-20, -20, 16, 16}},
	};
}

TEST(DragCells, SpanTheCellsOfBothCorners)
{
	for(const CellsCase &c : cellsCases)
	{
		SCOPED_TRACE(c.label);
		EXPECT_EQ(MatchScreen::dragCells(c.x0, c.y0, c.x1, c.y1), c.cells);
	}
}

TEST_F(Input, ASelectionReplacesTheOldOneForEitherSide)
{
	build();
	for(Side side : {Side::White, Side::Black})
	{
		SCOPED_TRACE(sideName(side));
		Side other = otherSide(side);
		int32_t corner = place("Pawn", side, 2, 3);
		int32_t farCorner = place("Knight", side, 5, 8);
		int32_t right = place("Pawn", side, 6, 5);
		int32_t below = place("Pawn", side, 3, 9);
		int32_t left = place("Pawn", side, 1, 4);
		int32_t enemy = place("Pawn", other, 3, 4);
		int32_t dead = place("Pawn", side, 4, 4);
		MatchSetup(*match).removePiece(dead);
		for(int32_t slot : {left, enemy, dead})
			piece(slot).selected = true;

		// Columns 2 to 5, rows 3 to 8.
		match->select(side, CellRect{2, 3, 4, 6});

		EXPECT_TRUE(match->piece(corner).selected);
		EXPECT_TRUE(match->piece(farCorner).selected);
		for(int32_t slot : {right, below, left, enemy, dead, match->kingSlot(Side::White),
			match->kingSlot(Side::Black)})
			EXPECT_FALSE(match->piece(slot).selected) << "slot " << slot;

		for(int32_t slot : {corner, farCorner, right, below, left, enemy})
			MatchSetup(*match).removePiece(slot);
	}
}

TEST_F(Input, ASelectionOffTheBoardClearsEveryMark)
{
	build();
	int32_t own = place("Queen", Side::White, 0, 1);
	int32_t enemy = place("Queen", Side::Black, 1, 0);
	for(int32_t slot : {own, enemy, match->kingSlot(Side::White), match->kingSlot(Side::Black)})
		piece(slot).selected = true;

	match->select(Side::White, CellRect{-20, -20, 16, 16});

	for(const Piece &record : match->pieces())
		EXPECT_FALSE(record.selected) << "slot " << record.slot;
}

// With a commander on the other side each side selects apart: the side's own
// marks are replaced as by any selection, the other side's stay.
TEST_F(Input, ASelectionOfOwnPiecesLeavesTheOtherSidesMarks)
{
	build();
	int32_t inside = place("Queen", Side::White, 10, 10);
	int32_t outside = place("Queen", Side::White, 30, 10);
	int32_t dead = place("Queen", Side::White, 11, 11);
	int32_t enemyInside = place("Queen", Side::Black, 12, 10);
	int32_t enemyOutside = place("Queen", Side::Black, 40, 10);
	MatchSetup(*match).removePiece(dead);
	for(int32_t slot : {outside, dead, enemyInside})
		piece(slot).selected = true;

	match->apply(Order::selectOwn(Side::White, CellRect{5, 5, 10, 10}));

	EXPECT_TRUE(match->piece(inside).selected);
	EXPECT_FALSE(match->piece(outside).selected);
	EXPECT_FALSE(match->piece(dead).selected);
	EXPECT_TRUE(match->piece(enemyInside).selected);
	EXPECT_FALSE(match->piece(enemyOutside).selected);

	// The same cells as an ordinary selection clear the other side's marks.
	match->apply(Order::select(Side::White, CellRect{5, 5, 10, 10}));
	EXPECT_TRUE(match->piece(inside).selected);
	EXPECT_FALSE(match->piece(enemyInside).selected);
}

TEST_F(Input, AnOrderReachesOnlySelectedLiveOwnPieces)
{
	build();
	int32_t sent = place("Bishop", Side::White, 50, 60);
	int32_t unselected = place("Bishop", Side::White, 51, 60);
	int32_t enemy = place("Bishop", Side::Black, 52, 60);
	int32_t dead = place("Bishop", Side::White, 53, 60);
	MatchSetup(*match).removePiece(dead);
	for(int32_t slot : {sent, enemy, dead})
		piece(slot).selected = true;
	Piece before = match->piece(sent);

	match->sendSelection(Side::White, CellRect{2, 3, 4, 6});

	EXPECT_EQ(match->piece(sent).destination, (CellRect{2, 3, 4, 6}));
	for(int32_t slot : {unselected, enemy, dead})
		EXPECT_EQ(match->piece(slot).destination, (CellRect{0, 0, 400, 280})) << "slot " << slot;
	// Nothing else changes, and the selection stays.
	EXPECT_EQ(match->piece(sent).x, before.x);
	EXPECT_EQ(match->piece(sent).y, before.y);
	EXPECT_EQ(match->piece(sent).energy, before.energy);
	EXPECT_TRUE(match->piece(sent).selected);
	EXPECT_FALSE(match->piece(unselected).selected);
	EXPECT_TRUE(match->piece(enemy).selected);

	// An order off the board is taken as it is.
	match->sendSelection(Side::White, CellRect{-10, -10, 8, 9});
	EXPECT_EQ(match->piece(sent).destination, (CellRect{-10, -10, 8, 9}));
}

TEST_F(Input, TheWheelZoomsAboutTheMousePoint)
{
	build();
	const BoardView &view = screen->view();
	sf::Vector2f under = view.cellAt(300.f, 200.f);

	send(mouseWheel(2, 300, 200));

	EXPECT_EQ(view.zoomLevel(), 2);
	EXPECT_EQ(view.zoomFactor(), 4);
	EXPECT_EQ(view.cellAt(300.f, 200.f), under);
	EXPECT_EQ(view.position(), sf::Vector2f(-300.f, -200.f));

	send(mouseWheel(-1, 300, 200));
	EXPECT_EQ(view.zoomLevel(), 1);
	EXPECT_EQ(view.cellAt(300.f, 200.f), under);
}

// The screen keeps the last mouse point: the drag rectangle runs to it, and
// leaving and re-entering the window do not move it.
TEST_F(Input, TheDragRectangleRunsToTheLastMouseMove)
{
	build();
	send(keyPress(sf::Keyboard::Space));
	send(mousePress(sf::Mouse::Left, 100, 100));
	send(mouseMove(123, 456));
	screen->update();
	EXPECT_EQ(screen->dragRectangle().getPosition(), sf::Vector2f(100.f, 100.f));
	EXPECT_EQ(screen->dragRectangle().getSize(), sf::Vector2f(23.f, 356.f));

	for(sf::Event::EventType edge : {sf::Event::MouseLeft, sf::Event::MouseEntered})
	{
		send(plainEvent(edge));
		screen->update();
		EXPECT_EQ(screen->dragRectangle().getSize(), sf::Vector2f(23.f, 356.f));
	}
}

TEST_F(Input, EdgeScrollingStopsWhileTheMouseIsOutsideTheWindow)
{
	build();
	send(keyPress(sf::Keyboard::Space));
	// Zoomed in about the middle, so that the board can scroll either way.
	send(mouseWheel(2, 400, 280));
	const BoardView &view = screen->view();
	const float step = BoardView::scrollStep * static_cast<float>(view.zoomFactor());
	// Near the left edge: each frame brings more of the left into sight.
	send(mouseMove(BoardView::edgeMargin / 2, 300));
	sf::Vector2f start = view.position();
	screen->update();
	EXPECT_FLOAT_EQ(view.position().x, start.x + step);
	EXPECT_FLOAT_EQ(view.position().y, start.y);

	send(plainEvent(sf::Event::MouseLeft));
	sf::Vector2f outside = view.position();
	screen->update();
	EXPECT_EQ(view.position(), outside);

	// Back in, the mouse is where it left.
	send(plainEvent(sf::Event::MouseEntered));
	screen->update();
	EXPECT_FLOAT_EQ(view.position().x, outside.x + step);
	EXPECT_FLOAT_EQ(view.position().y, start.y);
}

TEST_F(Input, SpacePausesAndResumesTheMatchClock)
{
	build();
	ASSERT_FALSE(screen->paused());

	send(keyPress(sf::Keyboard::Space));
	EXPECT_TRUE(screen->paused());
	EXPECT_TRUE(screen->clock().isPaused());
	// A paused clock stands still, and so does the match.
	sf::Time first = screen->clock().elapsed();
	EXPECT_EQ(screen->clock().elapsed(), first);
	screen->update();
	EXPECT_EQ(match->steps(), 0);

	send(keyPress(sf::Keyboard::Space));
	EXPECT_FALSE(screen->paused());
	EXPECT_FALSE(screen->clock().isPaused());
	EXPECT_GE(screen->clock().elapsed(), first);
	screen->update();
	EXPECT_EQ(match->steps(), 1);

	// A key repeat is one more press.
	send(keyPress(sf::Keyboard::Space));
	EXPECT_TRUE(screen->paused());
}

// While the match stands still, the board picture is uploaded only when
// something asked for it: each pause toggle does.
TEST_F(Input, EachPauseToggleAsksForOneUploadOfTheBoard)
{
	build();
	// Only the Black king covers cell (1, 1).
	ASSERT_EQ(match->board().sidesAt(Board::countIndex(1, 1)), Board::blackCovers);
	const sf::Color kingCover = BoardPicture::cellColour(1, 1, 1, 0, Side::White);
	const sf::Color plain = BoardPicture::cellColour(1, 1, 0, 0, Side::White);

	// The first paused frame uploads the board as it stands; the next ones
	// upload nothing more.
	send(keyPress(sf::Keyboard::Space));
	screen->update();
	EXPECT_EQ(shownBoard().getPixel(1, 1), kingCover);
	MatchSetup(*match).removePiece(match->kingSlot(Side::Black));
	screen->update();
	EXPECT_EQ(shownBoard().getPixel(1, 1), kingCover);

	// Resuming asks too: the step it lets run ends the match without an
	// upload of its own, and the first frame after the end shows the cover
	// gone.
	send(keyPress(sf::Keyboard::Space));
	screen->update();
	ASSERT_TRUE(match->over());
	ASSERT_EQ(match->steps(), 1);
	EXPECT_EQ(shownBoard().getPixel(1, 1), kingCover);
	screen->update();
	EXPECT_EQ(shownBoard().getPixel(1, 1), plain);

	// Over, the frames show nothing new until a pause asks.
	place("Pawn", Side::White, 100, 100);
	ASSERT_EQ(match->board().sidesAt(Board::countIndex(101, 101)), Board::whiteCovers);
	screen->update();
	EXPECT_EQ(shownBoard().getPixel(101, 101), BoardPicture::cellColour(101, 101, 0, 0, Side::White));
	send(keyPress(sf::Keyboard::Space));
	screen->update();
	EXPECT_EQ(shownBoard().getPixel(101, 101), BoardPicture::cellColour(101, 101, 0, 1, Side::White));
}

TEST_F(Input, SlashAndTheHelpCommandToggleTheHelpPicture)
{
	build();
	ASSERT_TRUE(screen->helpShown());
	send(keyPress(sf::Keyboard::Slash));
	EXPECT_FALSE(screen->helpShown());
	screen->runCommand("help");
	EXPECT_TRUE(screen->helpShown());
	screen->runCommand("help");
	EXPECT_FALSE(screen->helpShown());
	send(keyPress(sf::Keyboard::Slash));
	EXPECT_TRUE(screen->helpShown());
}

TEST_F(Input, OtherKeysAndReleasesDoNothing)
{
	build();
	int32_t pawn = place("Pawn", Side::White, 20, 20);
	piece(pawn).selected = true;
	// Paused, with the board uploaded: from here on only a request uploads
	// it again.
	send(keyPress(sf::Keyboard::Space));
	screen->update();
	place("Pawn", Side::White, 100, 100);
	const sf::Color before = shownBoard().getPixel(101, 101);

	sf::Event release = keyPress(sf::Keyboard::Space);
	release.type = sf::Event::KeyReleased;
	for(const sf::Event &event : {keyPress(sf::Keyboard::A), keyPress(sf::Keyboard::Enter),
		keyPress(sf::Keyboard::BackSpace), release})
		send(event);
	screen->update();

	EXPECT_TRUE(screen->helpShown());
	EXPECT_TRUE(screen->paused());
	EXPECT_EQ(shownBoard().getPixel(101, 101), before);
	EXPECT_EQ(screen->controlledSide(), Side::White);
	EXPECT_FALSE(match->piece(pawn).dead);
	EXPECT_EQ(match->money(Side::White), 0);
}

namespace {
	// The panel picture's two halves as plain colours, so that a drawn frame
	// tells which half the panel shows.
	const sf::Color whiteHalf(20, 200, 40);
	const sf::Color blackHalf(200, 20, 140);

	void writePanelPicture(const std::string &path)
	{
		sf::Image image;
		image.create(2 * ScreenLayout::panelHalfWidth, ScreenLayout::panelHeight, whiteHalf);
		for(unsigned x = ScreenLayout::panelHalfWidth; x < 2 * ScreenLayout::panelHalfWidth; ++x)
			for(unsigned y = 0; y < ScreenLayout::panelHeight; ++y)
				image.setPixel(x, y, blackHalf);
		ASSERT_TRUE(image.saveToFile(path));
	}

	// The colour of the panel in the window's bottom-right corner, where no
	// text lies.
	sf::Color panelShown(const MatchScreen &screen)
	{
		sf::RenderTexture target;
		target.create(ScreenLayout::windowWidth, ScreenLayout::windowHeight);
		target.clear();
		target.draw(screen);
		target.display();
		return target.getTexture().copyToImage().getPixel(ScreenLayout::windowWidth - 10,
			ScreenLayout::windowHeight - 10);
	}

	struct PanelLook {
		sf::Color panel;
		sf::Color statusTexts;
		sf::Color sideTexts;
	};

	void expectPanelLook(const MatchScreen &screen, const PanelLook &look)
	{
		const ControlPanel &panel = screen.panel();
		EXPECT_EQ(panelShown(screen), look.panel);
		for(const sf::Text *text : {&panel.countText(Side::Black), &panel.countText(Side::White), &panel.moneyText()})
			EXPECT_EQ(text->getFillColor(), look.statusTexts);
		EXPECT_EQ(panel.clockText().getFillColor(), look.sideTexts);
		for(int k = 0; k < ScreenLayout::labelGroups; ++k)
		{
			EXPECT_EQ(panel.behaviourLabels()[k].getFillColor(), look.sideTexts) << "group " << k;
			EXPECT_EQ(panel.energyLabels()[k].getFillColor(), look.sideTexts) << "group " << k;
			EXPECT_EQ(panel.blockLabels()[k].getFillColor(), look.sideTexts) << "group " << k;
		}
	}

	std::vector<std::string> labelsOf(const ControlPanel &panel)
	{
		std::vector<std::string> labels;
		for(int k = 0; k < ScreenLayout::labelGroups; ++k)
			for(const sf::Text *label : {&panel.behaviourLabels()[k], &panel.energyLabels()[k], &panel.blockLabels()[k]})
				labels.push_back(label->getString());
		return labels;
	}

	std::vector<int32_t> coverOf(const int32_t *cover)
	{
		return std::vector<int32_t>(cover, cover + Board::cellCount);
	}
}

TEST_F(Input, TabHandsThePlayerToTheOtherSideAndBackAgain)
{
	writePanelPicture(dir / ResourcePaths::panelImageFile);
	build();
	// Reach of both sides, apart and overlapping.
	place("Queen", Side::White, 100, 100);
	place("Rook", Side::Black, 300, 200);
	place("Knight", Side::White, 200, 140);
	place("Knight", Side::Black, 201, 141);
	int32_t selected = place("Pawn", Side::White, 50, 50);
	piece(selected).selected = true;
	piece(selected).destination = CellRect{7, 8, 9, 10};
	MatchSetup(*match).setMoney(Side::White, 5);
	MatchSetup(*match).setMoney(Side::Black, 9);
	settings("King", Side::Black).energyRate = 77;
	settings("King", Side::Black).blockChance = 33;
	settings("Pawn", Side::Black).energyRate = -5;
	settings("King", Side::Black).behaviour = match->behaviours()[3].get();
	// The help picture out of the way of the panel, and the board uploaded
	// as it stands by the first paused frame.
	send(keyPress(sf::Keyboard::Slash));
	send(keyPress(sf::Keyboard::Space));
	screen->update();

	const Board &board = match->board();
	const sf::Image startPicture = shownBoard();
	std::vector<int32_t> startBlack = coverOf(board.coverOf(Side::Black));
	std::vector<int32_t> startWhite = coverOf(board.coverOf(Side::White));
	std::vector<std::string> startLabels = labelsOf(screen->panel());
	EXPECT_EQ(startLabels[1], std::to_string(settings("King", Side::White).energyRate));
	expectPanelLook(*screen, {whiteHalf, sf::Color::Black, sf::Color::Black});

	send(keyPress(sf::Keyboard::Tab));

	EXPECT_EQ(screen->controlledSide(), Side::Black);
	expectPanelLook(*screen, {blackHalf, sf::Color::White, sf::Color::White});
	const ControlPanel &panel = screen->panel();
	EXPECT_EQ(panel.behaviourLabels()[0].getString(), match->behaviours()[3]->name);
	EXPECT_EQ(panel.energyLabels()[0].getString(), "77");
	EXPECT_EQ(panel.blockLabels()[0].getString(), "33");
	EXPECT_EQ(panel.energyLabels()[5].getString(), "-5");

	// The cover stays; cells that one side alone covers swap green and
	// magenta, and the uploaded picture shows it at once, paused as it is.
	EXPECT_EQ(coverOf(board.coverOf(Side::Black)), startBlack);
	EXPECT_EQ(coverOf(board.coverOf(Side::White)), startWhite);
	const sf::Image picture = shownBoard();
	int whiteOnly = 0, blackOnly = 0;
	for(int x = 0; x < Board::width; ++x)
		for(int y = 0; y < Board::height; ++y)
		{
			int i = Board::countIndex(x, y);
			const sf::Color before = startPicture.getPixel(x, y);
			const sf::Color after = picture.getPixel(x, y);
			bool single = (startBlack[i] != 0) != (startWhite[i] != 0);
			whiteOnly += single && startWhite[i] != 0;
			blackOnly += single && startBlack[i] != 0;
			if(single)
			{
				// The greys are even, so the lifted channel and the plain
				// ones trade places.
				ASSERT_EQ(after.r, before.g) << x << ", " << y;
				ASSERT_EQ(after.g, before.r) << x << ", " << y;
				ASSERT_EQ(after.b, before.g) << x << ", " << y;
			}
			else
				ASSERT_EQ(after, before) << x << ", " << y;
			ASSERT_EQ(after, screen->picture().shownAt(x, y)) << x << ", " << y;
		}
	EXPECT_GT(whiteOnly, 0);
	EXPECT_GT(blackOnly, 0);

	// The selection, destinations and both purses stay.
	EXPECT_TRUE(match->piece(selected).selected);
	EXPECT_EQ(match->piece(selected).destination, (CellRect{7, 8, 9, 10}));
	EXPECT_EQ(match->money(Side::White), 5);
	EXPECT_EQ(match->money(Side::Black), 9);

	send(keyPress(sf::Keyboard::Tab));

	EXPECT_EQ(screen->controlledSide(), Side::White);
	expectPanelLook(*screen, {whiteHalf, sf::Color::Black, sf::Color::Black});
	const sf::Image back = shownBoard();
	for(int x = 0; x < Board::width; ++x)
		for(int y = 0; y < Board::height; ++y)
		{
			ASSERT_EQ(back.getPixel(x, y), startPicture.getPixel(x, y)) << x << ", " << y;
			ASSERT_EQ(back.getPixel(x, y), screen->picture().shownAt(x, y)) << x << ", " << y;
		}
	EXPECT_EQ(coverOf(board.coverOf(Side::Black)), startBlack);
	EXPECT_EQ(coverOf(board.coverOf(Side::White)), startWhite);
	EXPECT_EQ(labelsOf(screen->panel()), startLabels);
}

// At each hand-over the status texts, the clock and the labels take the text
// colour of the side now played: black on White's panel, white on Black's.
TEST_F(Input, EveryTextTakesTheColourOfTheSideAtEachHandOver)
{
	build();
	// The clock takes its colour at the first frame.
	screen->update();
	const ControlPanel &panel = screen->panel();
	struct Look {
		Side side;
		sf::Color text;
	};
	for(const Look &look : {Look{Side::Black, sf::Color::White}, Look{Side::White, sf::Color::Black},
		Look{Side::Black, sf::Color::White}})
	{
		SCOPED_TRACE(sideName(look.side));
		screen->switchControl();
		ASSERT_EQ(screen->controlledSide(), look.side);
		for(const sf::Text *text : {&panel.countText(Side::White), &panel.countText(Side::Black),
			&panel.moneyText(), &panel.clockText(), &panel.energyLabels()[2]})
			EXPECT_EQ(text->getFillColor(), look.text);
		// The next frames keep them so.
		screen->update();
		EXPECT_EQ(panel.clockText().getFillColor(), look.text);
		EXPECT_EQ(panel.moneyText().getFillColor(), look.text);
	}
}
