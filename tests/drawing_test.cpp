// Drawing a frame: the piece pictures cut from the sprite sheet, the blinking
// of the player's selection, the pieces skipped out of view, the batched
// pieces against one sprite per piece, and the back-to-front order of the
// whole frame.

#include "match/Game.h"

#include "screen/WindowSize.h"
#include "board/Board.h"
#include "match/PiecePool.h"
#include "support/TestSupport.h"
#include "screen/SpriteSheet.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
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
	const sf::Color helpRed(255, 0, 0);
	const sf::Color hoverYellow(255, 255, 0);

	void writePictures(const test::TempDir &dir)
	{
		sf::Image sheet;
		sheet.create(6 * 32, spriteSheetHeight);
		for(unsigned x = 0; x < sheet.getSize().x; ++x)
			for(unsigned y = 0; y < sheet.getSize().y; ++y)
				sheet.setPixel(x, y, sheetPixel(x, y));
		ASSERT_TRUE(sheet.saveToFile(dir / "Resources/Images/piece_sprites.png"));

		// The panel: opaque around the board area and over its top-left
		// corner, see-through elsewhere.
		sf::Image panel;
		panel.create(1024, 768, sf::Color::Transparent);
		for(unsigned x = 0; x < 1024; ++x)
			for(unsigned y = 0; y < 768; ++y)
				if((x < 200 && y < 200) || x >= 800 || y >= 560)
					panel.setPixel(x, y, panelBlue);
		ASSERT_TRUE(panel.saveToFile(dir / "Resources/Images/Interface.png"));

		sf::Image help;
		help.create(100, 100, helpRed);
		ASSERT_TRUE(help.saveToFile(dir / "Resources/Images/Help.png"));
	}

	// A match on the shipped data set with pictures of our own, the window at
	// its starting size.
	class DrawingTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			savedSize = windowSize;
			windowSize = sf::Vector2u(1024, 768);
			test::copyShippedResources(dir.path());
			writePictures(dir);
			test::writeFile(dir / "Resources/buttons", "120 120 20 20 help\n10 10 20 20 help\n");
			test::InDirectory here(dir.path());
			std::srand(7);
			game.reset(new Game);
			ASSERT_TRUE(game->usable);
			ASSERT_EQ(game->pool->texture.getSize(), sf::Vector2u(6 * 32, spriteSheetHeight));
		}

		void TearDown() override
		{
			windowSize = savedSize;
		}

		// Takes the kings off, for tests that want the board to themselves.
		void removeKings()
		{
			game->pool->remove(*game->board, game->blackKingSlot);
			game->pool->remove(*game->board, game->whiteKingSlot);
		}

		int32_t place(int32_t typeIndex, Side side, int32_t x, int32_t y, bool selected = false)
		{
			int32_t slot = game->pool->place(*game->board, (*game->chessSet)[typeIndex].get(), side, x, y);
			game->pool->pieces[slot].selected = selected;
			return slot;
		}

		void setView(int32_t level, float x, float y)
		{
			Board &board = *game->board;
			board.zoom = level;
			float f = static_cast<float>(factors[level]);
			board.sprite.setScale(f, f);
			board.sprite.setPosition(x, y);
		}

		// Draws into a fresh see-through target of the window's size, or of
		// the given view, and reads the picture back.
		sf::Image render(const std::function<void(sf::RenderTarget &)> &paint,
			const sf::FloatRect &area = sf::FloatRect(0.f, 0.f, 1024.f, 768.f))
		{
			sf::RenderTexture target;
			EXPECT_TRUE(target.create(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height)));
			target.setView(sf::View(area));
			target.clear(sf::Color::Transparent);
			paint(target);
			target.display();
			return target.getTexture().copyToImage();
		}

		sf::Image renderPieces(const sf::FloatRect &area = sf::FloatRect(0.f, 0.f, 1024.f, 768.f))
		{
			return render([this](sf::RenderTarget &target) { game->drawPieces(target); }, area);
		}

		test::TempDir dir;
		sf::Vector2u savedSize;
		std::unique_ptr<Game> game;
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
}

TEST(SpriteSheetTest, RowTopsAndSquaresFollowTheSheet)
{
	for(int level = 0; level < Board::zoomLevels; ++level)
	{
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
		setView(data.level, data.boardX, data.boardY);
		int32_t slot = place(data.type, data.side, data.x, data.y);
		sf::Image image = renderPieces();

		int f = factors[data.level];
		int left = static_cast<int>(data.boardX) + data.x * f;
		int top = static_cast<int>(data.boardY) + data.y * f;
		int spritePosition = (*game->chessSet)[data.type]->spritePosition;
		int rowTop = data.side == Side::Black ? blackRowTops[data.level] : whiteRowTops[data.level];
		EXPECT_TRUE(showsSheetSquare(image, left, top, f, spritePosition * f, rowTop));
		// Nothing else is drawn: the picture is not scaled.
		EXPECT_EQ(countPixels(image, sf::IntRect(0, 0, 1024, 768), [](sf::Color c) { return c.a != 0; }), f * f);
		game->pool->remove(*game->board, slot);
	}
}

TEST_F(DrawingTest, OnlyThePlayersSelectedPiecesBlink)
{
	removeKings();
	setView(0, 0.f, 0.f);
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
			game->controlledSide = player;
			game->frameCount = frame;
			sf::Image image = renderPieces();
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

TEST_F(DrawingTest, SkipsPiecesOutOfViewButNotThoseThatOverlapIt)
{
	removeKings();
	// Level 8 with the board at (-3200, -3200): the window shows cells 100
	// to 132 across and 100 to 124 down. A piece counts as a square 32 cells
	// wide, so pieces up to 31 cells left of or above the view are drawn
	// too, off the window.
	setView(8, -3200.f, -3200.f);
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
	game->pool->remove(*game->board, captured);
	Piece &unused = game->pool->pieces[3000];
	unused.type = (*game->chessSet)[3].get();
	unused.side = Side::Black;
	unused.x = 114;
	unused.y = 114;
	ASSERT_TRUE(unused.dead);

	// A target reaching 1056 pixels past every edge of the window, so that
	// pieces drawn off the window still show.
	const float margin = 1056.f;
	sf::Image image = renderPieces(sf::FloatRect(-margin, -margin, 1024.f + 2 * margin, 768.f + 2 * margin));
	int spritePosition = (*game->chessSet)[2]->spritePosition;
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
	// A crowded board: every type, both sides, some of them selected.
	std::srand(2024);
	int placed = 0;
	while(placed < 3000)
	{
		int32_t x = std::rand() % Board::width;
		int32_t y = std::rand() % Board::height;
		if(game->board->occupant[Board::countIndex(x, y)] != -1)
			continue;
		Side side = std::rand() % 2 ? Side::White : Side::Black;
		place(std::rand() % 6, side, x, y, std::rand() % 3 == 0);
		++placed;
	}
	// Some captured ones too, which neither way may draw.
	for(int32_t slot = 100; slot < 200; slot += 7)
		game->pool->remove(*game->board, slot);
	// And records stacked on cells already taken, which no placement makes
	// but which show the drawing order: the later picture covers the
	// earlier one.
	for(int32_t slot = 300; slot < 900; slot += 3)
	{
		Piece stacked = game->pool->pieces[slot];
		stacked.type = (*game->chessSet)[std::rand() % 6].get();
		stacked.side = std::rand() % 2 ? Side::White : Side::Black;
		stacked.selected = std::rand() % 3 == 0;
		game->pool->addPiece(stacked);
	}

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
	// ways must show the same edge pixels.
	struct SheetCase {
		const char *what;
		int32_t firstTypePosition;
		int32_t secondTypePosition;
	};
	PieceType &firstType = *(*game->chessSet)[0];
	PieceType &secondType = *(*game->chessSet)[1];
	const SheetCase sheets[] = {
		{"shipped positions", firstType.spritePosition, secondType.spritePosition},
		{"left of the sheet", -1, -5},
		{"past the sheet's end", 6, 1000},
	};
	for(const SheetCase &sheet : sheets)
	for(const ViewStep &step : steps)
	{
		SCOPED_TRACE(sheet.what);
		firstType.spritePosition = sheet.firstTypePosition;
		secondType.spritePosition = sheet.secondTypePosition;
		if(&step == &steps[0])
			game->board->zoomAt(-Board::zoomLevels, 0, 0);
		if(step.zoomChange != 0)
			game->board->zoomAt(step.zoomChange, step.mouseX, step.mouseY);
		if(step.scrollX != 0.f || step.scrollY != 0.f)
			game->board->moveBy(step.scrollX, step.scrollY);
		for(int32_t frame : {5, 30})
		{
			game->frameCount = frame;
			SCOPED_TRACE("level " + std::to_string(game->board->zoom) + " at "
				+ std::to_string(game->board->sprite.getPosition().x) + ", "
				+ std::to_string(game->board->sprite.getPosition().y) + ", frame " + std::to_string(frame));
			sf::Image batched = renderPieces();
			sf::Image oneByOne = render([this](sf::RenderTarget &target) { game->drawPiecesOneByOne(target); });

			int painted = countPixels(oneByOne, sf::IntRect(0, 0, 1024, 768), [](sf::Color c) { return c.a != 0; });
			EXPECT_GT(painted, 1000);
			int differing = 0;
			for(unsigned x = 0; x < 1024; ++x)
				for(unsigned y = 0; y < 768; ++y)
					differing += batched.getPixel(x, y) != oneByOne.getPixel(x, y);
			EXPECT_EQ(differing, 0);
		}
	}
}

TEST_F(DrawingTest, PiecesAreLaidDownByTypeThenSide)
{
	removeKings();
	setView(0, 0.f, 0.f);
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
		for(const auto &piece : stack.pieces)
		{
			Piece record;
			record.type = (*game->chessSet)[piece.first].get();
			record.side = piece.second;
			record.x = stack.x;
			record.y = 10;
			record.dead = false;
			game->pool->addPiece(record);
		}
	sf::Image image = renderPieces();
	for(const Stack &stack : stacks)
	{
		int position = (*game->chessSet)[stack.topType]->spritePosition;
		int rowTop = stack.topSide == Side::Black ? blackRowTops[0] : whiteRowTops[0];
		EXPECT_TRUE(showsSheetSquare(image, stack.x * 2, 20, 2, position * 2, rowTop)) << "stack at " << stack.x;
	}
}

TEST_F(DrawingTest, TheFrameIsPaintedBackToFront)
{
	setView(0, 0.f, 0.f);
	// A piece under the panel's corner, one in the open and one under the
	// drag rectangle's right edge.
	place(0, Side::Black, 50, 50);
	place(0, Side::Black, 160, 160);
	place(0, Side::Black, 175, 125);
	game->buttonShapes[0].setFillColor(hoverYellow);
	game->buttonShapes[1].setFillColor(hoverYellow);
	game->dragRectangle.setPosition(150.f, 150.f);
	game->dragRectangle.setSize(sf::Vector2f(200.f, 200.f));
	game->dragRectangle.setOutlineColor(sf::Color::Cyan);
	game->whiteCountText.setString("White pieces: 4");
	game->resultText.setFont(game->font);
	game->resultText.setCharacterSize(40);
	game->resultText.setFillColor(sf::Color::Green);
	game->resultText.setString("WHITE WINS!");

	auto frame = [this] { return render([this](sf::RenderTarget &target) { target.draw(*game); }); };
	auto isCyan = [](sf::Color c) { return c == sf::Color::Cyan; };
	auto isGreen = [](sf::Color c) { return c.g > 128 && c.r < 64 && c.b < 64; };
	const sf::IntRect dragArea(140, 140, 220, 220);
	const sf::IntRect resultArea(0, 0, 300, 60);

	// As built: the help picture over the panel and its Buttons, no drag,
	// no result.
	sf::Image image = frame();
	EXPECT_EQ(image.getPixel(5, 5), helpRed);
	EXPECT_EQ(image.getPixel(15, 15), helpRed);
	EXPECT_EQ(image.getPixel(125, 125), hoverYellow);
	EXPECT_EQ(image.getPixel(150, 150), panelBlue);
	EXPECT_EQ(image.getPixel(100, 100), panelBlue);
	EXPECT_EQ(image.getPixel(320, 320), sheetPixel(0, 0));
	EXPECT_EQ(image.getPixel(350, 250), sheetPixel(0, 0));
	EXPECT_EQ(countPixels(image, dragArea, isCyan), 0);
	EXPECT_EQ(countPixels(image, resultArea, isGreen), 0);
	// The board shows between the pieces, and the status text over the
	// panel.
	EXPECT_EQ(image.getPixel(400, 400).a, 255);
	EXPECT_NE(image.getPixel(400, 400), sf::Color::Transparent);
	EXPECT_GT(countPixels(image, sf::IntRect(0, 560, 200, 30), [](sf::Color c) { return c != panelBlue; }), 20);

	game->helpShown = false;
	image = frame();
	EXPECT_EQ(image.getPixel(5, 5), panelBlue);
	EXPECT_EQ(image.getPixel(15, 15), hoverYellow);

	// A drag: the rectangle over the pieces, under the panel.
	for(bool selecting : {true, false})
	{
		game->selecting = selecting;
		game->ordering = !selecting;
		image = frame();
		EXPECT_GT(countPixels(image, dragArea, isCyan), 1000);
		EXPECT_EQ(image.getPixel(149, 250), sf::Color::Cyan);
		EXPECT_EQ(image.getPixel(350, 250), sf::Color::Cyan);
		EXPECT_EQ(image.getPixel(149, 170), panelBlue);
		EXPECT_EQ(image.getPixel(320, 320), sheetPixel(0, 0));
	}
	game->selecting = false;
	game->ordering = false;

	// The result over everything, the help picture included.
	game->helpShown = true;
	game->matchOver = true;
	image = frame();
	EXPECT_GT(countPixels(image, sf::IntRect(0, 0, 100, 60), isGreen), 20);
	EXPECT_GT(countPixels(image, sf::IntRect(100, 0, 100, 60), isGreen), 20);
}

TEST_F(DrawingTest, IgnoresTheStatesItIsHanded)
{
	place(4, Side::White, 30, 40, true);
	game->helpShown = false;
	sf::Image plain = render([this](sf::RenderTarget &target) { target.draw(*game); });
	sf::Image moved = render([this](sf::RenderTarget &target) {
		sf::RenderStates states;
		states.transform.translate(37.f, 11.f);
		states.blendMode = sf::BlendAdd;
		target.draw(*game, states);
	});
	EXPECT_TRUE(plain.getPixelsPtr() != nullptr);
	int differing = 0;
	for(unsigned x = 0; x < 1024; ++x)
		for(unsigned y = 0; y < 768; ++y)
			differing += plain.getPixel(x, y) != moved.getPixel(x, y);
	EXPECT_EQ(differing, 0);
}
