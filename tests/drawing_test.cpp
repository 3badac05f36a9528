// Drawing a frame: the piece pictures cut from the sprite sheet, the blinking
// of the player's selection, the pieces skipped out of view, the batched
// pieces against one sprite per piece, and the back-to-front order of the
// whole frame.

#include "screen/MatchScreen.h"

#include "board/Board.h"
#include "foundation/PausableClock.h"
#include "foundation/Random.h"
#include "match/Match.h"
#include "match/MatchSetup.h"
#include "screen/KeyState.h"
#include "screen/ScreenLayout.h"
#include "screen/WindowSize.h"
#include "screen/board/BoardView.h"
#include "screen/board/SpriteSheet.h"
#include "screen/panel/ControlPanel.h"
#include "support/BoardViews.h"
#include "support/Events.h"
#include "support/TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {
	using test::keyPress;
	using test::mouseButton;
	using test::mouseMove;

	// The row tops of the sheet, level by level, as the sheet is painted.
	const int blackRowTops[] = {0, 4, 10, 18, 30, 46, 70, 102, 150};
	const int whiteRowTops[] = {2, 7, 14, 24, 38, 58, 86, 126, 182};
	const int factors[] = {2, 3, 4, 6, 8, 12, 16, 24, 32};

	// Every pixel of the test sheet tells where it lies: red is its column,
	// green its row. A drawn piece then shows exactly which part of the sheet
	// it was cut from.
	sf::Color sheetPixel(int x, int y)
	{
		return sf::Color(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 200);
	}

	const sf::Color panelBlue(0, 0, 255);
	const sf::Color helpOrange(255, 128, 0);
	// The help picture covers the top-left corner and, right of the board's
	// middle, the band where the end banner lies.
	const sf::IntRect helpCorner(0, 0, 100, 100);
	const sf::IntRect helpBand(400, 200, 400, 160);

	void writePictures(const test::TempDir &dir)
	{
		sf::Image sheet;
		sheet.create(6 * 32, spriteSheetHeight);
		for(unsigned x = 0; x < sheet.getSize().x; ++x)
			for(unsigned y = 0; y < sheet.getSize().y; ++y)
				sheet.setPixel(x, y, sheetPixel(x, y));
		ASSERT_TRUE(sheet.saveToFile(dir / "Resources/Images/piece_sprites.png"));

		// The panel, both halves alike: opaque around the board area and
		// over its top-left corner, see-through elsewhere.
		sf::Image panel;
		panel.create(2 * ScreenLayout::panelHalfWidth, ScreenLayout::panelHeight, sf::Color::Transparent);
		for(unsigned x = 0; x < panel.getSize().x; ++x)
			for(unsigned y = 0; y < panel.getSize().y; ++y)
			{
				const int inHalf = x % ScreenLayout::panelHalfWidth;
				if((inHalf < 200 && y < 200) || !ScreenLayout::boardArea().contains(inHalf, y))
					panel.setPixel(x, y, panelBlue);
			}
		ASSERT_TRUE(panel.saveToFile(dir / "Resources/Images/Interface.png"));

		sf::Image help;
		help.create(ScreenLayout::boardAreaWidth, ScreenLayout::boardAreaHeight, sf::Color::Transparent);
		for(unsigned x = 0; x < help.getSize().x; ++x)
			for(unsigned y = 0; y < help.getSize().y; ++y)
				if(helpCorner.contains(x, y) || helpBand.contains(x, y))
					help.setPixel(x, y, helpOrange);
		ASSERT_TRUE(help.saveToFile(dir / "Resources/Images/Help.png"));
	}

	// Gives the first two types of the chess set under that resources folder
	// these sprite positions, the fourth line of a piece file.
	void moveSprites(const std::string &resources, int32_t first, int32_t second)
	{
		std::istringstream list(test::readFile(resources + "Pieces/pieces"));
		for(int32_t position : {first, second})
		{
			std::string word;
			list >> word;
			const std::string path = resources + "Pieces/" + word;
			std::vector<std::string> lines = test::lines(test::readFile(path));
			ASSERT_GT(lines.size(), 3u) << path;
			lines[3] = std::to_string(position);
			std::string text;
			for(const std::string &line : lines)
				text += line + "\n";
			test::writeFile(path, text);
		}
	}

	bool noKeyHeld(sf::Keyboard::Key)
	{
		return false;
	}

	// Draws into a fresh see-through target of the window's size, or of the
	// given view, and reads the picture back.
	sf::Image render(const std::function<void(sf::RenderTarget &)> &paint,
		const sf::FloatRect &area = sf::FloatRect(0.f, 0.f, ScreenLayout::windowWidth, ScreenLayout::windowHeight))
	{
		sf::RenderTexture target;
		EXPECT_TRUE(target.create(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height)));
		target.setView(sf::View(area));
		target.clear(sf::Color::Transparent);
		paint(target);
		target.display();
		return target.getTexture().copyToImage();
	}

	// The colour a see-through fill leaves over a colour, as the renderer
	// blends it.
	sf::Color blended(sf::Color below, sf::Color fill)
	{
		sf::Image image = render([&](sf::RenderTarget &target) {
			sf::RectangleShape shape(sf::Vector2f(4.f, 4.f));
			shape.setFillColor(below);
			target.draw(shape);
			shape.setFillColor(fill);
			target.draw(shape);
		}, sf::FloatRect(0.f, 0.f, 4.f, 4.f));
		return image.getPixel(1, 1);
	}

	// A match on the shipped data set with pictures of our own and its
	// screen, the window at its starting size and no key held.
	class DrawingTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			savedSize = windowSize;
			windowSize = sf::Vector2u(ScreenLayout::windowWidth, ScreenLayout::windowHeight);
			savedKeys = keyIsPressed;
			keyIsPressed = &noKeyHeld;
			test::copyShippedResources(dir.path());
			writePictures(dir);
			// Two Buttons that one mouse point hovers together: one under the
			// help picture's corner, one beside it.
			test::writeFile(dir / "Resources/buttons", "10 10 20 120 help\n10 120 130 20 help\n");
			test::InDirectory here(dir.path());
			std::string problem;
			match = Match::load(7, problem);
			ASSERT_TRUE(match) << problem;
			screen.reset(new MatchScreen(*match, PausableClock()));
			ASSERT_EQ(screen->pieceDrawing().sheet().getSize(), sf::Vector2u(6 * 32, spriteSheetHeight));
		}

		void TearDown() override
		{
			screen.reset();
			match.reset();
			keyIsPressed = savedKeys;
			windowSize = savedSize;
		}

		// Takes the kings off, for tests that want the board to themselves.
		void removeKings()
		{
			MatchSetup(*match).removePiece(match->kingSlot(Side::Black));
			MatchSetup(*match).removePiece(match->kingSlot(Side::White));
		}

		int32_t place(int32_t typeIndex, Side side, int32_t x, int32_t y, bool selected = false)
		{
			return placeIn(*match, typeIndex, side, x, y, selected);
		}

		static int32_t placeIn(Match &into, int32_t typeIndex, Side side, int32_t x, int32_t y, bool selected)
		{
			int32_t slot = MatchSetup(into).placePiece(*into.chessSet()[typeIndex], side, x, y);
			MatchSetup(into).editPiece(slot).selected = selected;
			return slot;
		}

		// A record on a cell that may be taken already, which no placement
		// makes but which shows the drawing order: it is placed on the first
		// free cell, then moved there.
		static int32_t stackIn(Match &into, int32_t typeIndex, Side side, int32_t x, int32_t y, bool selected)
		{
			int32_t cell = 0;
			while(into.board().occupantAt(cell) != -1)
				++cell;
			int32_t slot = placeIn(into, typeIndex, side, cell / Board::height, cell % Board::height, selected);
			Piece &record = MatchSetup(into).editPiece(slot);
			record.x = x;
			record.y = y;
			return slot;
		}

		sf::Image renderPieces(int32_t frameCount = 0, Side player = Side::White,
			const sf::FloatRect &area = sf::FloatRect(0.f, 0.f, ScreenLayout::windowWidth, ScreenLayout::windowHeight))
		{
			return render([&](sf::RenderTarget &target) {
				screen->pieceDrawing().draw(target, *match, view, frameCount, player);
			}, area);
		}

		sf::Image frame()
		{
			screen->prepareFrame();
			return render([this](sf::RenderTarget &target) { target.draw(*screen); });
		}

		void send(const sf::Event &event)
		{
			screen->handleEvent(event);
		}

		test::TempDir dir;
		sf::Vector2u savedSize;
		KeyStateReader savedKeys = nullptr;
		std::unique_ptr<Match> match;
		std::unique_ptr<MatchScreen> screen;
		BoardView view;
	};

	// True when the f x f block at (left, top) of the image is exactly the
	// sheet's square at (sheetLeft, sheetTop).
	::testing::AssertionResult showsSheetSquare(const sf::Image &image, int left, int top, int f, int sheetLeft,
		int sheetTop)
	{
		for(int i = 0; i < f; ++i)
			for(int j = 0; j < f; ++j)
			{
				sf::Color seen = image.getPixel(left + i, top + j);
				sf::Color wanted = sheetPixel(sheetLeft + i, sheetTop + j);
				if(seen != wanted)
					return ::testing::AssertionFailure() << "pixel (" << left + i << ", " << top + j << ") is ("
						<< int(seen.r) << ", " << int(seen.g) << ", " << int(seen.b) << ", " << int(seen.a)
						<< "), the sheet has (" << int(wanted.r) << ", " << int(wanted.g) << ", 200)";
			}
		return ::testing::AssertionSuccess();
	}

	bool blockIsEmpty(const sf::Image &image, int left, int top, int f)
	{
		for(int i = 0; i < f; ++i)
			for(int j = 0; j < f; ++j)
				if(image.getPixel(left + i, top + j).a != 0)
					return false;
		return true;
	}

	int countPixels(const sf::Image &image, const sf::IntRect &area, const std::function<bool(sf::Color)> &test)
	{
		int count = 0;
		for(int x = area.left; x < area.left + area.width; ++x)
			for(int y = area.top; y < area.top + area.height; ++y)
				count += test(image.getPixel(x, y));
		return count;
	}

	const sf::IntRect wholeWindow(0, 0, ScreenLayout::windowWidth, ScreenLayout::windowHeight);
}

TEST(SpriteSheetTest, RowTopsAndSquaresFollowTheSheet)
{
	for(int level = 0; level < BoardView::zoomLevels; ++level)
	{
		EXPECT_EQ(BoardView::zoomFactors[level], factors[level]) << "level " << level;
		EXPECT_EQ(spriteRowTop(level, Side::Black), blackRowTops[level]) << "level " << level;
		EXPECT_EQ(spriteRowTop(level, Side::White), whiteRowTops[level]) << "level " << level;
		for(int32_t position = 0; position < 6; ++position)
		{
			sf::IntRect black = spriteRect(level, Side::Black, position);
			sf::IntRect white = spriteRect(level, Side::White, position);
			EXPECT_EQ(black, sf::IntRect(position * factors[level], blackRowTops[level], factors[level], factors[level]));
			EXPECT_EQ(white, sf::IntRect(position * factors[level], whiteRowTops[level], factors[level], factors[level]));
		}
	}
	EXPECT_EQ(spriteRect(8, Side::White, 3), sf::IntRect(96, 182, 32, 32));
	EXPECT_EQ(spriteRect(0, Side::Black, 5), sf::IntRect(10, 0, 2, 2));
	EXPECT_EQ(spriteSheetHeight, whiteRowTops[8] + factors[8]);
}

TEST_F(DrawingTest, EachPieceShowsItsSquareOfTheSheet)
{
	removeKings();
	struct SquareCase {
		int32_t level;
		float boardX;
		float boardY;
		int32_t type;
		Side side;
		int32_t x;
		int32_t y;
	};
	const SquareCase cases[] = {
		{0, 0.f, 0.f, 0, Side::Black, 7, 9},
		{0, 0.f, 0.f, 5, Side::White, 399, 279},
		{3, -600.f, -300.f, 2, Side::Black, 150, 60},
		{5, -1200.f, -600.f, 4, Side::White, 110, 60},
		{8, 0.f, 0.f, 3, Side::White, 10, 5},
		{8, -6400.f, -4800.f, 1, Side::Black, 230, 160},
	};
	for(const SquareCase &data : cases)
	{
		SCOPED_TRACE("level " + std::to_string(data.level) + ", type " + std::to_string(data.type));
		view = test::viewAt(data.level, data.boardX, data.boardY);
		int32_t slot = place(data.type, data.side, data.x, data.y);
		sf::Image image = renderPieces();

		int f = factors[data.level];
		int left = static_cast<int>(data.boardX) + data.x * f;
		int top = static_cast<int>(data.boardY) + data.y * f;
		int spritePosition = match->chessSet()[data.type]->spritePosition;
		int rowTop = data.side == Side::Black ? blackRowTops[data.level] : whiteRowTops[data.level];
		EXPECT_TRUE(showsSheetSquare(image, left, top, f, spritePosition * f, rowTop));
		// Nothing else is drawn: the picture is not scaled.
		EXPECT_EQ(countPixels(image, wholeWindow, [](sf::Color c) { return c.a != 0; }), f * f);
		MatchSetup(*match).removePiece(slot);
	}
}

TEST_F(DrawingTest, OnlyThePlayersSelectedPiecesBlink)
{
	removeKings();
	struct Marked {
		Side side;
		bool selected;
		int32_t x;
	};
	const Marked pieces[] = {
		{Side::White, true, 10}, {Side::White, false, 20}, {Side::Black, true, 30}, {Side::Black, false, 40},
	};
	for(const Marked &piece : pieces)
		place(0, piece.side, piece.x, 10, piece.selected);

	const int32_t frames[] = {0, 5, 11, 12, 30, 47, 48, 59, 60, 95, 96, 4811};
	for(Side player : {Side::White, Side::Black})
		for(int32_t frame : frames)
		{
			sf::Image image = renderPieces(frame, player);
			bool blinkedOut = frame % 48 < 12;
			for(const Marked &piece : pieces)
			{
				bool hidden = blinkedOut && piece.selected && piece.side == player;
				EXPECT_EQ(blockIsEmpty(image, piece.x * 2, 20, 2), hidden)
					<< "frame " << frame << ", piece at " << piece.x << ", player "
					<< (player == Side::White ? "White" : "Black");
			}
		}
}

TEST_F(DrawingTest, TheScreenBlinksBySideAndFrame)
{
	// The screen hands the drawing its own frame count and player side: a
	// selected piece of each side, clear of the panel's corner.
	const int32_t whiteSlot = place(0, Side::White, 110, 110, true);
	const int32_t blackSlot = place(0, Side::Black, 120, 110, true);
	const int spritePosition = match->chessSet()[0]->spritePosition;
	send(keyPress(sf::Keyboard::Slash));
	// Paused, so that the frames go on and the match stands still.
	send(keyPress(sf::Keyboard::Space));
	ASSERT_TRUE(screen->paused());
	ASSERT_FALSE(screen->helpShown());

	auto shown = [&](const sf::Image &image, int32_t x, Side side) {
		int rowTop = side == Side::Black ? blackRowTops[0] : whiteRowTops[0];
		return image.getPixel(x * 2, 220) == sheetPixel(spritePosition * 2, rowTop);
	};
	struct BlinkCase {
		int32_t frame;
		Side player;
		bool whiteShown;
		bool blackShown;
	};
	const BlinkCase cases[] = {
		{0, Side::White, false, true},
		{11, Side::White, false, true},
		{12, Side::White, true, true},
		{47, Side::White, true, true},
		{48, Side::Black, true, false},
		{60, Side::Black, true, true},
		{96, Side::White, false, true},
	};
	for(const BlinkCase &data : cases)
	{
		while(screen->frameCount() < data.frame)
			screen->update();
		if(screen->controlledSide() != data.player)
			send(keyPress(sf::Keyboard::Tab));
		ASSERT_EQ(screen->frameCount(), data.frame);
		ASSERT_EQ(screen->controlledSide(), data.player);
		sf::Image image = frame();
		EXPECT_EQ(shown(image, 110, Side::White), data.whiteShown) << "frame " << data.frame;
		EXPECT_EQ(shown(image, 120, Side::Black), data.blackShown) << "frame " << data.frame;
	}
	EXPECT_TRUE(match->piece(whiteSlot).selected);
	EXPECT_TRUE(match->piece(blackSlot).selected);
}

TEST_F(DrawingTest, SkipsPiecesOutOfViewButNotThoseThatOverlapIt)
{
	removeKings();
	// Level 8 with the board at (-3200, -3200): the window shows cells 100
	// to 132 across and 100 to 124 down. A piece counts as a square 32 cells
	// wide, so pieces up to 31 cells left of or above the view are drawn
	// too, off the window.
	view = test::viewAt(8, -3200.f, -3200.f);
	struct VisibilityCase {
		int32_t x;
		int32_t y;
		bool drawn;
	};
	const VisibilityCase cases[] = {
		{110, 110, true},
		{69, 110, true},
		{68, 110, false},
		{131, 110, true},
		{132, 110, false},
		{115, 69, true},
		{115, 68, false},
		{115, 123, true},
		{115, 124, false},
		{300, 200, false},
		{0, 0, false},
	};
	for(const VisibilityCase &data : cases)
		place(2, Side::White, data.x, data.y);
	// Dead records are never drawn: one captured in view, and one that was
	// never used but holds a type and a visible cell.
	int32_t captured = place(3, Side::Black, 112, 112);
	MatchSetup(*match).removePiece(captured);
	Piece &unused = MatchSetup(*match).editPiece(3000);
	unused.type = match->chessSet()[3].get();
	unused.side = Side::Black;
	unused.x = 114;
	unused.y = 114;
	ASSERT_TRUE(unused.dead);

	// A target reaching 1056 pixels past every edge of the window, so that
	// pieces drawn off the window still show.
	const float margin = 1056.f;
	sf::Image image = renderPieces(0, Side::White,
		sf::FloatRect(-margin, -margin, ScreenLayout::windowWidth + 2 * margin, ScreenLayout::windowHeight + 2 * margin));
	int spritePosition = match->chessSet()[2]->spritePosition;
	for(const VisibilityCase &data : cases)
	{
		int left = -3200 + data.x * 32 + static_cast<int>(margin);
		int top = -3200 + data.y * 32 + static_cast<int>(margin);
		if(left < 0 || top < 0 || left + 32 > int(image.getSize().x) || top + 32 > int(image.getSize().y))
		{
			EXPECT_FALSE(data.drawn) << data.x << ", " << data.y;
			continue;
		}
		if(data.drawn)
			EXPECT_TRUE(showsSheetSquare(image, left, top, 32, spritePosition * 32, whiteRowTops[8]))
				<< data.x << ", " << data.y;
		else
			EXPECT_TRUE(blockIsEmpty(image, left, top, 32)) << data.x << ", " << data.y;
	}
	for(int32_t cell : {112, 114})
	{
		int at = -3200 + cell * 32 + static_cast<int>(margin);
		EXPECT_TRUE(blockIsEmpty(image, at, at, 32)) << "dead record at " << cell;
	}
	int drawnPieces = 0;
	for(const VisibilityCase &data : cases)
		drawnPieces += data.drawn;
	EXPECT_EQ(countPixels(image, sf::IntRect(0, 0, image.getSize().x, image.getSize().y),
		[](sf::Color c) { return c.a != 0; }), drawnPieces * 32 * 32);
}

TEST_F(DrawingTest, TheBatchPaintsWhatOneSpritePerPieceWouldPaint)
{
	// Views as the wheel and the scrolling leave them, half pixels included.
	struct ViewStep {
		int32_t zoomChange;
		int32_t mouseX;
		int32_t mouseY;
		float scrollX;
		float scrollY;
	};
	const ViewStep steps[] = {
		{0, 0, 0, 0.f, 0.f},
		{1, 333, 217, 0.f, 0.f},
		{1, 401, 123, -1.8f, -5.4f},
		{2, 777, 555, 3.6f, -1.8f},
		{1, 12, 500, 0.f, 0.f},
		{2, 640, 300, -18.f, 7.2f},
		{1, 799, 559, 0.f, 0.f},
		{0, 0, 0, -300.f, -300.f},
		{-7, 5, 5, 0.f, 0.f},
	};
	// The shipped pictures, then types whose sprite position lies left of the
	// sheet or past its right end: the texture clamps to its edge, and both
	// ways must show the same edge pixels. The moved positions are given to
	// the first two types of the chess set in a data set of their own.
	struct SheetCase {
		const char *what;
		// Where the data set with the moved positions goes; none for the
		// shipped one.
		const char *folder;
		int32_t firstTypePosition;
		int32_t secondTypePosition;
	};
	const SheetCase sheets[] = {
		{"shipped positions", nullptr, 0, 0},
		{"left of the sheet", "left", -1, -5},
		{"past the sheet's end", "past", 6, 1000},
	};
	for(const SheetCase &sheet : sheets)
	{
		SCOPED_TRACE(sheet.what);
		std::string resources = dir / "Resources/";
		if(sheet.folder)
		{
			std::filesystem::create_directories(dir / sheet.folder);
			test::copyShippedResources(dir / sheet.folder);
			resources = dir / (std::string(sheet.folder) + "/Resources/");
			moveSprites(resources, sheet.firstTypePosition, sheet.secondTypePosition);
		}
		std::string problem;
		std::unique_ptr<Match> crowded = Match::load(7, problem, resources);
		ASSERT_TRUE(crowded) << problem;
		if(sheet.folder)
		{
			ASSERT_EQ(crowded->chessSet()[0]->spritePosition, sheet.firstTypePosition);
			ASSERT_EQ(crowded->chessSet()[1]->spritePosition, sheet.secondTypePosition);
		}

		// A crowded board: every type, both sides, some of them selected.
		Random layout(2024);
		int placed = 0;
		while(placed < 3000)
		{
			int32_t x = layout.below(Board::width);
			int32_t y = layout.below(Board::height);
			if(crowded->board().occupantAt(Board::countIndex(x, y)) != -1)
				continue;
			Side side = layout.below(2) ? Side::White : Side::Black;
			int32_t type = layout.below(6);
			placeIn(*crowded, type, side, x, y, layout.below(3) == 0);
			++placed;
		}
		// Some captured ones too, which neither way may draw.
		for(int32_t slot = 100; slot < 200; slot += 7)
			MatchSetup(*crowded).removePiece(slot);
		// And records stacked on cells already taken: the later picture
		// covers the earlier one.
		for(int32_t slot = 300; slot < 900; slot += 3)
		{
			const Piece below = crowded->piece(slot);
			int32_t type = layout.below(6);
			Side side = layout.below(2) ? Side::White : Side::Black;
			stackIn(*crowded, type, side, below.x, below.y, layout.below(3) == 0);
		}

		BoardView stepped;
		for(const ViewStep &step : steps)
		{
			if(step.zoomChange != 0)
				stepped.zoomAt(step.zoomChange, step.mouseX, step.mouseY);
			if(step.scrollX != 0.f || step.scrollY != 0.f)
				stepped.moveBy(step.scrollX, step.scrollY);
			for(int32_t frame : {5, 30})
			{
				SCOPED_TRACE("level " + std::to_string(stepped.zoomLevel()) + " at "
					+ std::to_string(stepped.position().x) + ", " + std::to_string(stepped.position().y)
					+ ", frame " + std::to_string(frame));
				const PieceDrawing &drawing = screen->pieceDrawing();
				sf::Image batched = render([&](sf::RenderTarget &target) {
					drawing.draw(target, *crowded, stepped, frame, Side::White);
				});
				sf::Image oneByOne = render([&](sf::RenderTarget &target) {
					drawing.drawOneByOne(target, *crowded, stepped, frame, Side::White);
				});

				int painted = countPixels(oneByOne, wholeWindow, [](sf::Color c) { return c.a != 0; });
				EXPECT_GT(painted, 1000);
				int differing = 0;
				for(unsigned x = 0; x < ScreenLayout::windowWidth; ++x)
					for(unsigned y = 0; y < ScreenLayout::windowHeight; ++y)
						differing += batched.getPixel(x, y) != oneByOne.getPixel(x, y);
				EXPECT_EQ(differing, 0);
			}
		}
	}
}

TEST_F(DrawingTest, PiecesAreLaidDownByTypeThenSide)
{
	removeKings();
	// Records sharing a cell, in slot order against drawing order: the
	// picture on top is the one of the type later in the chess set, and
	// White over Black within a type.
	struct Stack {
		int32_t x;
		std::vector<std::pair<int32_t, Side>> pieces;
		int32_t topType;
		Side topSide;
	};
	const Stack stacks[] = {
		{10, {{5, Side::Black}, {0, Side::White}}, 5, Side::Black},
		{20, {{3, Side::White}, {3, Side::Black}}, 3, Side::White},
		{30, {{4, Side::White}, {1, Side::Black}, {2, Side::White}}, 4, Side::White},
	};
	for(const Stack &stack : stacks)
	{
		int32_t previous = -1;
		for(const auto &piece : stack.pieces)
		{
			int32_t slot = stackIn(*match, piece.first, piece.second, stack.x, 10, false);
			ASSERT_GT(slot, previous);
			previous = slot;
		}
	}
	sf::Image image = renderPieces();
	for(const Stack &stack : stacks)
	{
		int position = match->chessSet()[stack.topType]->spritePosition;
		int rowTop = stack.topSide == Side::Black ? blackRowTops[0] : whiteRowTops[0];
		EXPECT_TRUE(showsSheetSquare(image, stack.x * 2, 20, 2, position * 2, rowTop)) << "stack at " << stack.x;
	}
}

TEST_F(DrawingTest, TheBoardIsShownThroughTheView)
{
	send(keyPress(sf::Keyboard::Slash));
	send(keyPress(sf::Keyboard::Space));
	// A piece whose cover tints some cells, shown by the upload the pause
	// asked for.
	place(2, Side::White, 300, 150);
	screen->update();
	struct WheelCase {
		int32_t delta;
		int32_t mouseX;
		int32_t mouseY;
	};
	const WheelCase wheels[] = {{0, 0, 0}, {3, 600, 300}, {2, 123, 456}, {-4, 700, 100}};
	for(const WheelCase &wheel : wheels)
	{
		sf::Event event{};
		event.type = sf::Event::MouseWheelMoved;
		event.mouseWheel.delta = wheel.delta;
		event.mouseWheel.x = wheel.mouseX;
		event.mouseWheel.y = wheel.mouseY;
		send(event);
		const BoardView &shown = screen->view();
		SCOPED_TRACE("level " + std::to_string(shown.zoomLevel()));
		sf::Image image = frame();
		// The middle of each cell in a stretch of the open board area.
		const float f = static_cast<float>(shown.zoomFactor());
		int checked = 0;
		for(int x = 210; x < 790; x += 37)
			for(int y = 210; y < 550; y += 29)
			{
				sf::Vector2f cell = shown.cellAt(static_cast<float>(x), static_cast<float>(y));
				int cx = static_cast<int>(cell.x), cy = static_cast<int>(cell.y);
				if(match->board().occupantAt(Board::countIndex(cx, cy)) != -1)
					continue;
				sf::Vector2f middle = shown.position() + sf::Vector2f((cx + .5f) * f, (cy + .5f) * f);
				EXPECT_EQ(image.getPixel(static_cast<unsigned>(middle.x), static_cast<unsigned>(middle.y)),
					screen->picture().shownAt(cx, cy)) << "cell " << cx << ", " << cy;
				++checked;
			}
		EXPECT_GT(checked, 100);
	}
}

TEST_F(DrawingTest, TheFrameIsPaintedBackToFront)
{
	// A piece under the panel's corner, one in the open and one under the
	// drag rectangle's right edge.
	place(0, Side::Black, 50, 50);
	place(0, Side::Black, 160, 160);
	place(0, Side::Black, 175, 125);
	const sf::Color piecePixel = sheetPixel(match->chessSet()[0]->spritePosition * 2, blackRowTops[0]);
	// One step, so that the count texts are written; no piece has the
	// energy for a turn yet. Then paused, so the frames change nothing.
	screen->update();
	ASSERT_EQ(match->steps(), 1);
	send(keyPress(sf::Keyboard::Space));
	ASSERT_TRUE(screen->paused());
	// The mouse over both Buttons at once.
	send(mouseMove(20, 125));
	for(const sf::RectangleShape &shape : screen->panel().buttonShapes())
		ASSERT_NE(shape.getFillColor(), sf::Color::Transparent);
	const sf::Color hovered = blended(panelBlue, screen->panel().buttonShapes()[0].getFillColor());
	ASSERT_NE(hovered, panelBlue);

	auto isCyan = [](sf::Color c) { return c == sf::Color::Cyan; };
	auto isRed = [](sf::Color c) { return c == sf::Color::Red; };
	const sf::IntRect dragArea(140, 140, 220, 220);
	const sf::IntRect middle(0, 200, 800, 160);

	// As built: the help picture over the panel and its Buttons, no drag,
	// no result.
	ASSERT_TRUE(screen->helpShown());
	sf::Image image = frame();
	EXPECT_EQ(image.getPixel(5, 5), helpOrange);
	EXPECT_EQ(image.getPixel(15, 15), helpOrange);
	EXPECT_EQ(image.getPixel(125, 125), hovered);
	EXPECT_EQ(image.getPixel(150, 150), panelBlue);
	EXPECT_EQ(image.getPixel(100, 100), panelBlue);
	EXPECT_EQ(image.getPixel(320, 320), piecePixel);
	EXPECT_EQ(image.getPixel(350, 250), piecePixel);
	EXPECT_EQ(countPixels(image, dragArea, isCyan), 0);
	EXPECT_EQ(countPixels(image, middle, isRed), 0);
	// The board picture shows between the pieces, and the status text over
	// the panel.
	EXPECT_EQ(image.getPixel(400, 400), screen->picture().shownAt(200, 200));
	EXPECT_EQ(image.getPixel(400, 400).a, 255);
	ASSERT_FALSE(screen->panel().countText(Side::White).getString().isEmpty());
	EXPECT_GT(countPixels(image, sf::IntRect(0, 560, 200, 30), [](sf::Color c) { return c != panelBlue; }), 20);

	send(keyPress(sf::Keyboard::Slash));
	ASSERT_FALSE(screen->helpShown());
	image = frame();
	EXPECT_EQ(image.getPixel(5, 5), panelBlue);
	EXPECT_EQ(image.getPixel(15, 15), hovered);

	// A drag from (150, 150) to (350, 350): the rectangle over the pieces,
	// under the panel, cyan to select and red to give an order.
	struct DragCase {
		sf::Mouse::Button button;
		sf::Color outline;
	};
	const DragCase drags[] = {{sf::Mouse::Left, sf::Color::Cyan}, {sf::Mouse::Right, sf::Color::Red}};
	for(const DragCase &drag : drags)
	{
		SCOPED_TRACE(drag.button == sf::Mouse::Left ? "selecting" : "ordering");
		auto isOutline = [&](sf::Color c) { return c == drag.outline; };
		send(mouseMove(150, 150));
		send(mouseButton(sf::Event::MouseButtonPressed, drag.button, 150, 150));
		send(mouseMove(350, 350));
		screen->update();
		ASSERT_TRUE(screen->selecting() || screen->ordering());
		image = frame();
		EXPECT_GT(countPixels(image, dragArea, isOutline), 1000);
		EXPECT_EQ(image.getPixel(149, 250), drag.outline);
		EXPECT_EQ(image.getPixel(350, 250), drag.outline);
		EXPECT_EQ(image.getPixel(149, 170), panelBlue);
		EXPECT_EQ(image.getPixel(320, 320), piecePixel);

		send(mouseButton(sf::Event::MouseButtonReleased, drag.button, 350, 350));
		ASSERT_FALSE(screen->selecting() || screen->ordering());
		image = frame();
		EXPECT_EQ(countPixels(image, dragArea, isOutline), 0);
	}

	// The result over everything, the help picture included: the banner
	// lies both over the help picture's band and beside it.
	send(keyPress(sf::Keyboard::Slash));
	send(keyPress(sf::Keyboard::Space));
	MatchSetup(*match).removePiece(match->kingSlot(Side::Black));
	screen->update();
	ASSERT_TRUE(match->over());
	ASSERT_TRUE(screen->helpShown());
	const sf::Text &banner = screen->panel().resultText();
	ASSERT_FALSE(banner.getString().isEmpty());
	auto isBanner = [&](sf::Color c) { return c == banner.getFillColor(); };
	const sf::FloatRect bounds = banner.getGlobalBounds();
	ASSERT_TRUE(bounds.left < helpBand.left && bounds.left + bounds.width > helpBand.left);
	ASSERT_TRUE(bounds.top >= helpBand.top && bounds.top + bounds.height <= helpBand.top + helpBand.height);
	image = frame();
	const int left = static_cast<int>(bounds.left), right = static_cast<int>(bounds.left + bounds.width);
	const int top = static_cast<int>(bounds.top), height = static_cast<int>(bounds.height);
	EXPECT_GT(countPixels(image, sf::IntRect(left, top, helpBand.left - left, height), isBanner), 20);
	EXPECT_GT(countPixels(image, sf::IntRect(helpBand.left, top, right - helpBand.left, height), isBanner), 20);
}

TEST_F(DrawingTest, TheBannerShowsOnlyWhenTheMatchIsOver)
{
	test::InDirectory here(dir.path());
	ControlPanel panel;
	panel.showResult(MatchResult::WhiteWins);
	const sf::FloatRect bounds = panel.resultText().getGlobalBounds();
	const sf::IntRect area(static_cast<int>(bounds.left), static_cast<int>(bounds.top),
		static_cast<int>(bounds.width), static_cast<int>(bounds.height));
	ASSERT_GT(area.width, 0);
	auto isBanner = [&](sf::Color c) { return c == panel.resultText().getFillColor(); };
	for(bool helpShown : {false, true})
	{
		sf::Image running = render([&](sf::RenderTarget &target) { panel.draw(target, helpShown, false); });
		sf::Image over = render([&](sf::RenderTarget &target) { panel.draw(target, helpShown, true); });
		EXPECT_EQ(countPixels(running, area, isBanner), 0) << "help " << helpShown;
		EXPECT_GT(countPixels(over, area, isBanner), 100) << "help " << helpShown;
	}
}

// A notice and a message over the board fit the board area, line by line: a
// line too wide keeps its start and its end (a path's file name) around
// "...", one that fits stays whole; the message stands under a notice of
// several lines.
TEST_F(DrawingTest, LinesOverTheBoardFitTheBoardArea)
{
	test::InDirectory here(dir.path());
	ControlPanel panel;
	const std::string deep = "/home/a-player-with-a-long-name/.local/share/velmor/saves/" + std::string(40, 'f')
		+ "/" + std::string(60, 'g') + "/2026-12-15-1530-seed-1234-step-4000.velmor-save";
	struct Case {
		std::string notice;
		std::string message;
		// The lines as shown: "" for each given whole.
		std::string noticeShown;
		std::string messageShown;
	};
	const Case cases[] = {
		{"Connecting to 127.0.0.1:36920", "Saved to 2026-12-15-1530-seed-1234-step-4000.velmor-save", "", ""},
		{"", "Cannot load " + deep + ": see Velmor.log", "", "Cannot load /home/a-player"},
		{"Waiting for a player on port 36920\nRefused a player: " + deep, "Press F2 again to start a new match",
			"Waiting for a player on port 36920\nRefused a player: /home", ""},
	};
	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.notice + " / " + c.message);
		panel.showNotice(c.notice);
		panel.showMessage(c.message, true);
		for(const sf::Text *line : {&panel.noticeText(), &panel.messageText()})
		{
			const sf::FloatRect box = line->getGlobalBounds();
			EXPECT_GE(box.left, 0.f);
			EXPECT_LE(box.left + box.width, static_cast<float>(ScreenLayout::boardAreaWidth));
		}
		const std::string notice = panel.noticeText().getString().toAnsiString();
		const std::string message = panel.messageText().getString().toAnsiString();
		if(c.noticeShown.empty())
			EXPECT_EQ(notice, c.notice);
		else
		{
			EXPECT_EQ(notice.rfind(c.noticeShown, 0), 0u) << notice;
			EXPECT_NE(notice.find("..."), std::string::npos) << notice;
			const std::string end = "4000.velmor-save";
			EXPECT_EQ(notice.substr(notice.size() - end.size()), end) << notice;
		}
		if(c.messageShown.empty())
			EXPECT_EQ(message, c.message);
		else
		{
			EXPECT_EQ(message.rfind(c.messageShown, 0), 0u) << message;
			EXPECT_NE(message.find("velmor-save: see Velmor.log"), std::string::npos) << message;
			EXPECT_NE(message.find("..."), std::string::npos) << message;
		}
		if(!c.notice.empty())
		{
			EXPECT_GE(panel.messageText().getGlobalBounds().top,
				panel.noticeText().getGlobalBounds().top + panel.noticeText().getGlobalBounds().height);
		}
	}
}

TEST_F(DrawingTest, IgnoresTheStatesItIsHanded)
{
	place(4, Side::White, 30, 40, true);
	send(keyPress(sf::Keyboard::Slash));
	ASSERT_FALSE(screen->helpShown());
	sf::Image plain = frame();
	sf::Image moved = render([this](sf::RenderTarget &target) {
		sf::RenderStates states;
		states.transform.translate(37.f, 11.f);
		states.blendMode = sf::BlendAdd;
		target.draw(*screen, states);
	});
	EXPECT_TRUE(plain.getPixelsPtr() != nullptr);
	int differing = 0;
	for(unsigned x = 0; x < ScreenLayout::windowWidth; ++x)
		for(unsigned y = 0; y < ScreenLayout::windowHeight; ++y)
			differing += plain.getPixel(x, y) != moved.getPixel(x, y);
	EXPECT_EQ(differing, 0);
}
