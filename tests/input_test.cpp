// The player's input: the drag state machine and its rectangles, the keys, the
// mouse wheel and moves, and the hand-over to the other side.

#include "PanelGame.h"

#include "ui/Selection.h"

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

	// The board is unzoomed at the window's corner: two pixels a cell.
	const int boardX = 20, boardY = 30;
	const sf::Vector2f boardCell(10.f, 15.f);
	const int buttonX = 910, buttonY = 710;
	const sf::Vector2f buttonCell(455.f, 355.f);
	const int startX = 100, startY = 100;
	const sf::Vector2f startCell(50.f, 50.f);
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
	sf::Vector2f startBefore(game->dragStartX, game->dragStartY);
	bool helpBefore = game->helpShown;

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

	EXPECT_EQ(game->selecting, c.to == DragState::Selecting);
	EXPECT_EQ(game->ordering, c.to == DragState::Ordering);

	sf::Vector2f startAfter(game->dragStartX, game->dragStartY);
	if(c.startMoves)
		EXPECT_EQ(startAfter, c.action == Action::LeftPressOnButton ? buttonCell : boardCell);
	else
		EXPECT_EQ(startAfter, startBefore);

	EXPECT_EQ(game->helpShown, c.commandRuns ? !helpBefore : helpBefore);

	EXPECT_EQ(piece(a).selected, c.applied == Applied::Selection);
	EXPECT_EQ(piece(b).selected, c.applied != Applied::Selection);
	const Destination &destination = piece(b).destination;
	if(c.applied == Applied::Order)
	{
		EXPECT_EQ(destination.left, 10);
		EXPECT_EQ(destination.top, 15);
		EXPECT_EQ(destination.width, 41);
		EXPECT_EQ(destination.height, 36);
	}
	else
	{
		EXPECT_EQ(destination.left, 0);
		EXPECT_EQ(destination.width, 400);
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
		energyRate("King", Side::White) = ++rate;
		blockChance("Pawn", Side::White) = rate;
		send(mousePress(press.button, boardX, boardY));
		EXPECT_EQ(game->energyLabels[0].getString(), std::to_string(rate));
		EXPECT_EQ(game->blockLabels[5].getString(), std::to_string(rate));
	}
}

TEST_F(Input, ThePressPointIsTakenThroughTheZoomAndScroll)
{
	build();
	// Zoom factor 8, board scrolled so that cell (101, 50) is at the window's
	// corner.
	game->board->zoom = 4;
	game->board->sprite.setPosition(-808.f, -400.f);
	int32_t sent = place("Rook", Side::White, 113, 57);
	int32_t kept = place("Rook", Side::White, 114, 57);
	piece(sent).selected = true;

	send(mousePress(sf::Mouse::Right, 100, 60));
	EXPECT_EQ(game->dragStartX, 113.5f);
	EXPECT_EQ(game->dragStartY, 57.5f);
	send(mouseRelease(sf::Mouse::Right, 103, 61));

	// A press and release within one cell send the selection to that cell.
	const Destination &destination = piece(sent).destination;
	EXPECT_EQ(destination.left, 113);
	EXPECT_EQ(destination.top, 57);
	EXPECT_EQ(destination.width, 1);
	EXPECT_EQ(destination.height, 1);
	EXPECT_EQ(piece(kept).destination.width, 400);
	EXPECT_TRUE(piece(sent).selected);
	EXPECT_FALSE(piece(kept).selected);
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
	EXPECT_TRUE(piece(there).selected);
	EXPECT_FALSE(piece(beside).selected);
	EXPECT_FALSE(piece(enemy).selected);

	// An empty cell clears the whole selection, the other side's marks too.
	piece(enemy).selected = true;
	send(mousePress(sf::Mouse::Left, 41, 41));
	send(mouseRelease(sf::Mouse::Left, 41, 41));
	for(const Piece &record : game->pool->pieces)
		EXPECT_FALSE(record.selected) << "slot " << record.slot;
}

namespace {
	struct CellsCase {
		const char *label;
		float x0, y0, x1, y1;
		int32_t left, top, width, height;
	};

	const CellsCase cellsCases[] = {
		{"both end cells inside", 5.7f, 3.2f, 2.1f, 8.9f, 2, 3, 4, 6},
		{"corners in either order", 2.1f, 8.9f, 5.7f, 3.2f, 2, 3, 4, 6},
		{"other diagonal", 2.1f, 3.2f, 5.7f, 8.9f, 2, 3, 4, 6},
		{"one cell", 3.4f, 7.9f, 3.6f, 7.1f, 3, 7, 1, 1},
		{"one point", 3.0f, 7.0f, 3.0f, 7.0f, 3, 7, 1, 1},
		{"the whole board and one more", 0.f, 0.f, 400.f, 280.f, 0, 0, 401, 281},
		{"truncated toward zero", -0.5f, -0.5f, 0.5f, 0.5f, 0, 0, 1, 1},
		{"above and left of the board", -5.5f, -3.2f, -1.5f, -1.2f, -5, -3, 5, 3},
		{"beyond the right edge", 401.2f, 10.f, 450.9f, 20.f, 401, 10, 50, 11},
	};
}

TEST(DragCells, SpanTheCellsOfBothCorners)
{
	for(const CellsCase &c : cellsCases)
	{
		SCOPED_TRACE(c.label);
		Destination cells = dragCells(c.x0, c.y0, c.x1, c.y1);
		EXPECT_EQ(cells.left, c.left);
		EXPECT_EQ(cells.top, c.top);
		EXPECT_EQ(cells.width, c.width);
		EXPECT_EQ(cells.height, c.height);
	}
}

TEST_F(Input, ASelectionReplacesTheOldOneForEitherSide)
{
	build();
	for(Side side : {Side::White, Side::Black})
	{
		SCOPED_TRACE(side == Side::White ? "White" : "Black");
		Side other = otherSide(side);
		int32_t corner = place("Pawn", side, 2, 3);
		int32_t farCorner = place("Knight", side, 5, 8);
		int32_t right = place("Pawn", side, 6, 5);
		int32_t below = place("Pawn", side, 3, 9);
		int32_t left = place("Pawn", side, 1, 4);
		int32_t enemy = place("Pawn", other, 3, 4);
		int32_t dead = place("Pawn", side, 4, 4);
		game->pool->remove(*game->board, dead);
		for(int32_t slot : {left, enemy, dead})
			piece(slot).selected = true;

		applyDragRectangle(*game->pool, side, false, 5.7f, 3.2f, 2.1f, 8.9f);

		EXPECT_TRUE(piece(corner).selected);
		EXPECT_TRUE(piece(farCorner).selected);
		for(int32_t slot : {right, below, left, enemy, dead, game->whiteKingSlot, game->blackKingSlot})
			EXPECT_FALSE(piece(slot).selected) << "slot " << slot;

		for(int32_t slot : {corner, farCorner, right, below, left, enemy})
			game->pool->remove(*game->board, slot);
	}
}

TEST_F(Input, ASelectionOffTheBoardClearsEveryMark)
{
	build();
	int32_t own = place("Queen", Side::White, 0, 1);
	int32_t enemy = place("Queen", Side::Black, 1, 0);
	for(int32_t slot : {own, enemy, game->whiteKingSlot, game->blackKingSlot})
		piece(slot).selected = true;

	applyDragRectangle(*game->pool, Side::White, false, -20.f, -20.f, -5.f, -5.f);

	for(const Piece &record : game->pool->pieces)
		EXPECT_FALSE(record.selected) << "slot " << record.slot;
}

TEST_F(Input, AnOrderReachesOnlySelectedLiveOwnPieces)
{
	build();
	int32_t sent = place("Bishop", Side::White, 50, 60);
	int32_t unselected = place("Bishop", Side::White, 51, 60);
	int32_t enemy = place("Bishop", Side::Black, 52, 60);
	int32_t dead = place("Bishop", Side::White, 53, 60);
	game->pool->remove(*game->board, dead);
	for(int32_t slot : {sent, enemy, dead})
		piece(slot).selected = true;
	Piece before = piece(sent);

	applyDragRectangle(*game->pool, Side::White, true, 5.7f, 3.2f, 2.1f, 8.9f);

	const Destination &destination = piece(sent).destination;
	EXPECT_EQ(destination.left, 2);
	EXPECT_EQ(destination.top, 3);
	EXPECT_EQ(destination.width, 4);
	EXPECT_EQ(destination.height, 6);
	for(int32_t slot : {unselected, enemy, dead})
	{
		const Destination &kept = piece(slot).destination;
		EXPECT_EQ(kept.left, 0) << "slot " << slot;
		EXPECT_EQ(kept.top, 0) << "slot " << slot;
		EXPECT_EQ(kept.width, 400) << "slot " << slot;
		EXPECT_EQ(kept.height, 280) << "slot " << slot;
	}
	// Nothing else changes, and the selection stays.
	EXPECT_EQ(piece(sent).x, before.x);
	EXPECT_EQ(piece(sent).y, before.y);
	EXPECT_EQ(piece(sent).energy, before.energy);
	EXPECT_TRUE(piece(sent).selected);
	EXPECT_FALSE(piece(unselected).selected);
	EXPECT_TRUE(piece(enemy).selected);

	// An order off the board is taken as it is.
	applyDragRectangle(*game->pool, Side::White, true, -10.f, -10.f, -3.f, -2.f);
	EXPECT_EQ(piece(sent).destination.left, -10);
	EXPECT_EQ(piece(sent).destination.top, -10);
	EXPECT_EQ(piece(sent).destination.width, 8);
	EXPECT_EQ(piece(sent).destination.height, 9);
}

TEST_F(Input, TheWheelZoomsAboutTheMousePoint)
{
	build();
	sf::Vector2f under = game->board->cellAt(300.f, 200.f);

	send(mouseWheel(2, 300, 200));

	EXPECT_EQ(game->board->zoom, 2);
	EXPECT_EQ(game->board->zoomFactor(), 4);
	EXPECT_EQ(game->board->cellAt(300.f, 200.f), under);
	EXPECT_EQ(game->board->sprite.getPosition(), sf::Vector2f(-300.f, -200.f));

	send(mouseWheel(-1, 300, 200));
	EXPECT_EQ(game->board->zoom, 1);
	EXPECT_EQ(game->board->cellAt(300.f, 200.f), under);
}

TEST_F(Input, MouseMovesAndTheWindowEdgeAreRemembered)
{
	build();
	send(mouseMove(123, 456));
	EXPECT_EQ(game->mouseX, 123);
	EXPECT_EQ(game->mouseY, 456);

	send(plainEvent(sf::Event::MouseLeft));
	EXPECT_FALSE(game->mouseInWindow);
	send(plainEvent(sf::Event::MouseEntered));
	EXPECT_TRUE(game->mouseInWindow);
	// Neither touches the stored position.
	EXPECT_EQ(game->mouseX, 123);
	EXPECT_EQ(game->mouseY, 456);
}

TEST_F(Input, SpacePausesAndResumesTheMatchClock)
{
	build();
	ASSERT_FALSE(game->paused);

	game->boardRefreshRequested = false;
	send(keyPress(sf::Keyboard::Space));
	EXPECT_TRUE(game->paused);
	EXPECT_TRUE(game->matchClock.isPaused());
	EXPECT_TRUE(game->boardRefreshRequested);
	// A paused clock stands still.
	sf::Time first = game->matchClock.elapsed();
	EXPECT_EQ(game->matchClock.elapsed(), first);

	game->boardRefreshRequested = false;
	send(keyPress(sf::Keyboard::Space));
	EXPECT_FALSE(game->paused);
	EXPECT_FALSE(game->matchClock.isPaused());
	EXPECT_TRUE(game->boardRefreshRequested);
	EXPECT_GE(game->matchClock.elapsed(), first);

	// A key repeat is one more press.
	send(keyPress(sf::Keyboard::Space));
	EXPECT_TRUE(game->paused);
}

TEST_F(Input, SlashAndTheHelpCommandToggleTheHelpPicture)
{
	build();
	ASSERT_TRUE(game->helpShown);
	send(keyPress(sf::Keyboard::Slash));
	EXPECT_FALSE(game->helpShown);
	game->runCommand("help");
	EXPECT_TRUE(game->helpShown);
	game->runCommand("help");
	EXPECT_FALSE(game->helpShown);
	send(keyPress(sf::Keyboard::Slash));
	EXPECT_TRUE(game->helpShown);
}

TEST_F(Input, OtherKeysAndReleasesDoNothing)
{
	build();
	int32_t pawn = place("Pawn", Side::White, 20, 20);
	piece(pawn).selected = true;
	game->boardRefreshRequested = false;

	sf::Event release = keyPress(sf::Keyboard::Space);
	release.type = sf::Event::KeyReleased;
	for(const sf::Event &event : {keyPress(sf::Keyboard::A), keyPress(sf::Keyboard::Enter),
		keyPress(sf::Keyboard::BackSpace), release})
		send(event);

	EXPECT_TRUE(game->helpShown);
	EXPECT_FALSE(game->paused);
	EXPECT_FALSE(game->boardRefreshRequested);
	EXPECT_EQ(game->controlledSide, Side::White);
	EXPECT_FALSE(piece(pawn).dead);
	EXPECT_EQ(game->whiteMoney, 0);
}

namespace {
	std::vector<uint8_t> pixelsOf(const Board &board)
	{
		return std::vector<uint8_t>(board.pixels, board.pixels + Board::cellCount * 4);
	}

	std::vector<int32_t> coverOf(const int32_t (&cover)[Board::cellCount])
	{
		return std::vector<int32_t>(cover, cover + Board::cellCount);
	}

	struct PanelLook {
		sf::IntRect panel;
		sf::Color statusTexts;
		sf::Color sideTexts;
	};

	void expectPanelLook(const Game &game, const PanelLook &look)
	{
		EXPECT_EQ(game.panelSprite.getTextureRect(), look.panel);
		for(const sf::Text *text : {&game.blackCountText, &game.whiteCountText, &game.moneyText})
			EXPECT_EQ(text->getFillColor(), look.statusTexts);
		EXPECT_EQ(game.clockText.getFillColor(), look.sideTexts);
		for(int k = 0; k < Game::labelGroups; ++k)
		{
			EXPECT_EQ(game.behaviourLabels[k].getFillColor(), look.sideTexts) << "group " << k;
			EXPECT_EQ(game.energyLabels[k].getFillColor(), look.sideTexts) << "group " << k;
			EXPECT_EQ(game.blockLabels[k].getFillColor(), look.sideTexts) << "group " << k;
		}
	}
}

TEST_F(Input, TabHandsThePlayerToTheOtherSideAndBackAgain)
{
	build();
	// Reach of both sides, apart and overlapping.
	place("Queen", Side::White, 100, 100);
	place("Rook", Side::Black, 300, 200);
	place("Knight", Side::White, 200, 140);
	place("Knight", Side::Black, 201, 141);
	int32_t selected = place("Pawn", Side::White, 50, 50);
	piece(selected).selected = true;
	piece(selected).destination = Destination{7, 8, 9, 10};
	game->whiteMoney = 5;
	game->blackMoney = 9;
	energyRate("King", Side::Black) = 77;
	blockChance("King", Side::Black) = 33;
	energyRate("Pawn", Side::Black) = -5;
	behaviour("King", Side::Black) = (*game->behaviours)[3].get();
	game->refreshLabels();

	const Board &board = *game->board;
	std::vector<uint8_t> startPixels = pixelsOf(board);
	std::vector<int32_t> startBlack = coverOf(board.blackCover);
	std::vector<int32_t> startWhite = coverOf(board.whiteCover);
	std::vector<std::string> startLabels;
	for(int k = 0; k < Game::labelGroups; ++k)
		for(const sf::Text *label : {&game->behaviourLabels[k], &game->energyLabels[k], &game->blockLabels[k]})
			startLabels.push_back(label->getString());
	EXPECT_EQ(startLabels[1], std::to_string(type("King").whiteEnergyRate));

	send(keyPress(sf::Keyboard::Tab));

	EXPECT_EQ(game->controlledSide, Side::Black);
	EXPECT_EQ(board.controlledSide, Side::Black);
	expectPanelLook(*game, {sf::IntRect(1024, 0, 1024, 1024), sf::Color::White, sf::Color::White});
	EXPECT_EQ(game->behaviourLabels[0].getString(), (*game->behaviours)[3]->name);
	EXPECT_EQ(game->energyLabels[0].getString(), "77");
	EXPECT_EQ(game->blockLabels[0].getString(), "33");
	EXPECT_EQ(game->energyLabels[5].getString(), "-5");

	// The cover stays; cells that one side alone covers swap green and
	// magenta, and the uploaded picture shows it at once.
	EXPECT_EQ(coverOf(board.blackCover), startBlack);
	EXPECT_EQ(coverOf(board.whiteCover), startWhite);
	int whiteOnly = 0, blackOnly = 0;
	for(int x = 0; x < Board::width; ++x)
		for(int y = 0; y < Board::height; ++y)
		{
			int i = Board::countIndex(x, y);
			const uint8_t *before = &startPixels[Board::pixelIndex(x, y)];
			const uint8_t *after = board.pixels + Board::pixelIndex(x, y);
			bool single = (startBlack[i] != 0) != (startWhite[i] != 0);
			whiteOnly += single && startWhite[i] != 0;
			blackOnly += single && startBlack[i] != 0;
			if(single)
			{
				// The greys are even, so the lifted channel and the plain
				// ones trade places.
				ASSERT_EQ(after[0], before[1]) << x << ", " << y;
				ASSERT_EQ(after[1], before[0]) << x << ", " << y;
				ASSERT_EQ(after[2], before[1]) << x << ", " << y;
			}
			else
				ASSERT_EQ(std::memcmp(after, before, 4), 0) << x << ", " << y;
		}
	EXPECT_GT(whiteOnly, 0);
	EXPECT_GT(blackOnly, 0);
	EXPECT_EQ(std::memcmp(board.image.getPixelsPtr(), board.pixels, sizeof board.pixels), 0);

	// The selection, destinations and both purses stay.
	EXPECT_TRUE(piece(selected).selected);
	EXPECT_EQ(piece(selected).destination.left, 7);
	EXPECT_EQ(game->whiteMoney, 5);
	EXPECT_EQ(game->blackMoney, 9);

	send(keyPress(sf::Keyboard::Tab));

	EXPECT_EQ(game->controlledSide, Side::White);
	EXPECT_EQ(board.controlledSide, Side::White);
	expectPanelLook(*game, {sf::IntRect(0, 0, 1024, 1024), sf::Color::Black, sf::Color::Black});
	EXPECT_EQ(pixelsOf(board), startPixels);
	EXPECT_EQ(std::memcmp(board.image.getPixelsPtr(), board.pixels, sizeof board.pixels), 0);
	EXPECT_EQ(coverOf(board.blackCover), startBlack);
	EXPECT_EQ(coverOf(board.whiteCover), startWhite);
	std::vector<std::string> labels;
	for(int k = 0; k < Game::labelGroups; ++k)
		for(const sf::Text *label : {&game->behaviourLabels[k], &game->energyLabels[k], &game->blockLabels[k]})
			labels.push_back(label->getString());
	EXPECT_EQ(labels, startLabels);
}

TEST_F(Input, StatusTextsFlipTheirColourWhileTheOthersFollowTheSide)
{
	build();
	game->whiteCountText.setFillColor(sf::Color::Red);
	game->moneyText.setFillColor(sf::Color::White);
	game->clockText.setFillColor(sf::Color::Red);
	game->energyLabels[2].setFillColor(sf::Color::White);

	game->switchControl();

	EXPECT_EQ(game->whiteCountText.getFillColor(), sf::Color::Black);
	EXPECT_EQ(game->moneyText.getFillColor(), sf::Color::Black);
	EXPECT_EQ(game->blackCountText.getFillColor(), sf::Color::White);
	EXPECT_EQ(game->clockText.getFillColor(), sf::Color::White);
	EXPECT_EQ(game->energyLabels[2].getFillColor(), sf::Color::White);

	game->switchControl();

	EXPECT_EQ(game->whiteCountText.getFillColor(), sf::Color::White);
	EXPECT_EQ(game->blackCountText.getFillColor(), sf::Color::Black);
	EXPECT_EQ(game->clockText.getFillColor(), sf::Color::Black);
	EXPECT_EQ(game->energyLabels[2].getFillColor(), sf::Color::Black);
}
