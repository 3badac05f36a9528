// The board view: zooming around the mouse, scrolling by keys and by the
// window edges, the clamp that keeps the board area covered, and the cells
// that are on screen.

#include "screen/board/BoardView.h"

#include "board/Board.h"
#include "screen/KeyState.h"
#include "screen/ScreenLayout.h"
#include "screen/WindowSize.h"
#include "support/BoardViews.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <set>

namespace {
	// A fresh view at level 0 with the window at its starting size; the
	// window size is put back afterwards, since other tests read it too.
	class ViewTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			savedSize = windowSize;
			windowSize = sf::Vector2u(ScreenLayout::windowWidth, ScreenLayout::windowHeight);
		}

		void TearDown() override
		{
			windowSize = savedSize;
		}

		// Puts the view where a case starts.
		void setView(int32_t level, float x, float y)
		{
			view = test::viewAt(level, x, y);
		}

		sf::Vector2f position() const
		{
			return view.position();
		}

		sf::Vector2u savedSize;
		BoardView view;
	};

	struct ZoomCase {
		const char *name;
		int32_t level;
		float x;
		float y;
		int32_t change;
		int32_t mouseX;
		int32_t mouseY;
		int32_t expectedLevel;
		float expectedX;
		float expectedY;
	};

	std::ostream &operator<<(std::ostream &out, const ZoomCase &data)
	{
		return out << data.name;
	}

	const ZoomCase zoomCases[] = {
		// The board point under the mouse stays under it: (400, 280) is
		// cell (200, 140) before and after.
		{"InFromTheStart", 0, 0.f, 0.f, 1, 400, 280, 1, -200.f, -140.f},
		{"InTwoLevels", 2, -400.f, -300.f, 2, 100, 50, 4, -900.f, -650.f},
		{"PastTheTopLevel", 6, 0.f, 0.f, 5, 400, 280, 8, -400.f, -280.f},
		{"AtTheTopLevel", 8, -1000.f, -2000.f, 1, 300, 300, 8, -1000.f, -2000.f},
		{"HugeWheelIn", 3, -100.f, -100.f, INT32_MAX, 0, 0, 8, -533.333333f, -533.333333f},
		// Out to level 0, where the clamp always puts the board back.
		{"OutPastTheBottomLevel", 8, -5000.f, -4000.f, -9, 512, 384, 0, 0.f, 0.f},
		{"HugeWheelOut", 5, -700.f, -900.f, INT32_MIN, 10, 10, 0, 0.f, 0.f},
		// The left edge would come to about 257: the clamp puts it at 0.
		{"OutClampedAtTheLeft", 1, -10.f, 0.f, -1, 790, 0, 0, 0.f, 0.f},
		// Level 3 showing the bottom-right corner; level 2 would leave a
		// strip uncovered on the right and at the bottom.
		{"OutClampedAtTheRightAndBottom", 3, -1600.f, -1120.f, -1, 0, 0, 2, -800.f, -560.f},
	};

	class ZoomTest : public ViewTest, public ::testing::WithParamInterface<ZoomCase> {
	};
}

TEST_P(ZoomTest, KeepsThePointUnderTheMouseAndClamps)
{
	const ZoomCase &data = GetParam();
	setView(data.level, data.x, data.y);
	view.zoomAt(data.change, data.mouseX, data.mouseY);

	EXPECT_EQ(view.zoomLevel(), data.expectedLevel);
	float f = static_cast<float>(BoardView::zoomFactors[data.expectedLevel]);
	EXPECT_EQ(view.placement().getScale(), sf::Vector2f(f, f));
	EXPECT_FLOAT_EQ(position().x, data.expectedX);
	EXPECT_FLOAT_EQ(position().y, data.expectedY);
}

INSTANTIATE_TEST_SUITE_P(Wheel, ZoomTest, ::testing::ValuesIn(zoomCases),
	[](const ::testing::TestParamInfo<ZoomCase> &info) { return std::string(info.param.name); });

TEST_F(ViewTest, ZoomingLeavesThePictureAlone)
{
	const sf::Texture *texture = view.placement().getTexture();
	sf::IntRect rect = view.placement().getTextureRect();
	view.zoomAt(3, 100, 100);
	EXPECT_EQ(view.placement().getTexture(), texture);
	EXPECT_EQ(view.placement().getTextureRect(), rect);
	EXPECT_EQ(rect, sf::IntRect(0, 0, Board::width, Board::height));
}

TEST_F(ViewTest, MoveByIsInCellsAndClamped)
{
	setView(2, -400.f, -300.f);
	view.moveBy(-1.8f, 1.8f);
	EXPECT_FLOAT_EQ(position().x, -407.2f);
	EXPECT_FLOAT_EQ(position().y, -292.8f);

	// Far past the top-left corner: the board's corner stops at the area's.
	view.moveBy(1000.f, 1000.f);
	EXPECT_EQ(position(), sf::Vector2f(0.f, 0.f));
	// Far past the other corner: its right and bottom edges stop at the
	// area's (800 and 560), the board being 1600 x 1120 at level 2.
	view.moveBy(-1000.f, -1000.f);
	EXPECT_EQ(position(), sf::Vector2f(ScreenLayout::boardAreaWidth - 4.f * Board::width,
		ScreenLayout::boardAreaHeight - 4.f * Board::height));
}

TEST_F(ViewTest, AtLevelZeroEveryScrollIsUndone)
{
	const float moves[][2] = {{1.8f, 0.f}, {-1.8f, 0.f}, {0.f, 1.8f}, {0.f, -1.8f}, {-50.f, -50.f}, {50.f, 50.f}};
	for(const auto &move : moves)
	{
		view.moveBy(move[0], move[1]);
		EXPECT_EQ(position(), sf::Vector2f(0.f, 0.f)) << move[0] << ", " << move[1];
	}
	view.scrollByEdges(0, 0);
	view.scrollByEdges(1023, 767);
	EXPECT_EQ(position(), sf::Vector2f(0.f, 0.f));
}

namespace {
	// The keys the fake keyboard holds down.
	std::set<sf::Keyboard::Key> heldKeys;

	bool fakeKeyboard(sf::Keyboard::Key key)
	{
		return heldKeys.count(key) != 0;
	}

	class KeyboardTest : public ViewTest {
	protected:
		void SetUp() override
		{
			ViewTest::SetUp();
			savedReader = keyIsPressed;
			keyIsPressed = &fakeKeyboard;
			heldKeys.clear();
		}

		void TearDown() override
		{
			keyIsPressed = savedReader;
			heldKeys.clear();
			ViewTest::TearDown();
		}

		KeyStateReader savedReader = nullptr;
	};
}

TEST_F(KeyboardTest, HoldingUpScrollsUntilTheTopEdgeReachesTheArea)
{
	// Level 2: 1.8 cells are 7.2 pixels a frame.
	setView(2, -100.f, -20.f);
	heldKeys = {sf::Keyboard::Up};
	const float expected[] = {-12.8f, -5.6f, 0.f, 0.f};
	for(float y : expected)
	{
		view.scrollByKeyboard();
		EXPECT_FLOAT_EQ(position().y, y);
		EXPECT_FLOAT_EQ(position().x, -100.f);
	}
}

TEST_F(KeyboardTest, EachKeyMovesTheBoardAgainstTheView)
{
	struct KeyCase {
		std::set<sf::Keyboard::Key> keys;
		float dx;
		float dy;
	};
	const KeyCase cases[] = {
		{{sf::Keyboard::Up}, 0.f, 7.2f}, {{sf::Keyboard::W}, 0.f, 7.2f},
		{{sf::Keyboard::Down}, 0.f, -7.2f}, {{sf::Keyboard::S}, 0.f, -7.2f},
		{{sf::Keyboard::Left}, 7.2f, 0.f}, {{sf::Keyboard::A}, 7.2f, 0.f},
		{{sf::Keyboard::Right}, -7.2f, 0.f}, {{sf::Keyboard::D}, -7.2f, 0.f},
		// Both keys of one direction move the board once.
		{{sf::Keyboard::Up, sf::Keyboard::W}, 0.f, 7.2f},
		{{sf::Keyboard::Up, sf::Keyboard::Left}, 7.2f, 7.2f},
		{{sf::Keyboard::Space, sf::Keyboard::Z}, 0.f, 0.f},
	};
	for(size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
	{
		setView(2, -400.f, -300.f);
		heldKeys = cases[i].keys;
		view.scrollByKeyboard();
		EXPECT_FLOAT_EQ(position().x, -400.f + cases[i].dx) << "case " << i;
		EXPECT_FLOAT_EQ(position().y, -300.f + cases[i].dy) << "case " << i;
	}
}

TEST_F(KeyboardTest, OppositeKeysCancelInsideAndRunInOrderAtAnEdge)
{
	setView(2, -400.f, -300.f);
	heldKeys = {sf::Keyboard::Up, sf::Keyboard::S, sf::Keyboard::A, sf::Keyboard::Right};
	view.scrollByKeyboard();
	EXPECT_FLOAT_EQ(position().x, -400.f);
	EXPECT_FLOAT_EQ(position().y, -300.f);

	// At the top-left corner Up and Left are clamped away before Down and
	// Right move the board, so the two do not cancel there.
	setView(2, 0.f, 0.f);
	view.scrollByKeyboard();
	EXPECT_FLOAT_EQ(position().x, -7.2f);
	EXPECT_FLOAT_EQ(position().y, -7.2f);
}

TEST_F(ViewTest, TheWindowEdgesScroll)
{
	// Another window size than the start, to see that the edges follow it.
	windowSize = sf::Vector2u(1280, 900);
	struct EdgeCase {
		int32_t mouseX;
		int32_t mouseY;
		float dx;
		float dy;
	};
	const EdgeCase cases[] = {
		{39, 400, 7.2f, 0.f},
		{40, 400, 0.f, 0.f},
		{1240, 400, 0.f, 0.f},
		{1241, 400, -7.2f, 0.f},
		{600, 39, 0.f, 7.2f},
		{600, 40, 0.f, 0.f},
		{600, 860, 0.f, 0.f},
		{600, 861, 0.f, -7.2f},
		{-5, 2000, 7.2f, -7.2f},
		// Over the control panel, far from the board area: still an edge.
		{1279, 0, -7.2f, 7.2f},
	};
	for(const EdgeCase &edge : cases)
	{
		setView(2, -400.f, -300.f);
		view.scrollByEdges(edge.mouseX, edge.mouseY);
		EXPECT_FLOAT_EQ(position().x, -400.f + edge.dx) << edge.mouseX << ", " << edge.mouseY;
		EXPECT_FLOAT_EQ(position().y, -300.f + edge.dy) << edge.mouseX << ", " << edge.mouseY;
	}
}

TEST_F(ViewTest, VisibleCellsSpanTheWholeWindow)
{
	struct VisibleCase {
		int32_t level;
		float x;
		float y;
		sf::Vector2u window;
		sf::FloatRect cells;
	};
	const VisibleCase cases[] = {
		{0, 0.f, 0.f, {1024, 768}, {0.f, 0.f, 512.f, 384.f}},
		{2, -400.f, -300.f, {1024, 768}, {100.f, 75.f, 256.f, 192.f}},
		{8, -3200.f, -640.f, {1280, 900}, {100.f, 20.f, 40.f, 28.125f}},
		{1, -10.f, -4.5f, {1024, 768}, {10.f / 3.f, 1.5f, 1024.f / 3.f, 256.f}},
	};
	for(const VisibleCase &data : cases)
	{
		windowSize = data.window;
		setView(data.level, data.x, data.y);
		sf::FloatRect cells = view.visibleCells();
		EXPECT_FLOAT_EQ(cells.left, data.cells.left) << "level " << data.level;
		EXPECT_FLOAT_EQ(cells.top, data.cells.top) << "level " << data.level;
		EXPECT_FLOAT_EQ(cells.width, data.cells.width) << "level " << data.level;
		EXPECT_FLOAT_EQ(cells.height, data.cells.height) << "level " << data.level;
	}
}

TEST_F(ViewTest, CellAtKeepsTheFraction)
{
	setView(1, -200.f, -140.f);
	sf::Vector2f cell = view.cellAt(401.f, 285.f);
	EXPECT_FLOAT_EQ(cell.x, 601.f / 3.f);
	EXPECT_FLOAT_EQ(cell.y, 425.f / 3.f);
	// Left of the board the cell is negative, not cut to 0.
	setView(0, 0.f, 0.f);
	cell = view.cellAt(-3.f, 1.f);
	EXPECT_FLOAT_EQ(cell.x, -1.5f);
	EXPECT_FLOAT_EQ(cell.y, 0.5f);
}
