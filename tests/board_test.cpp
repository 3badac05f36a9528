#include "board/Board.h"

#include "board/Piece.h"
#include "content/ChessSet.h"
#include "foundation/Random.h"
#include "screen/board/BoardPicture.h"
#include "screen/board/BoardView.h"

#include "support/SharedContext.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <ostream>
#include <utility>
#include <vector>

// Every allocation of this test program is counted, so that a test can show
// that a path allocates nothing.
namespace {
	std::atomic<long> allocationCount{0};
	// Called through a pointer so that the compiler does not pair the free
	// with the new it can see inlined at some call site.
	void (*volatile release)(void *) = std::free;
}

void *operator new(std::size_t size)
{
	++allocationCount;
	if(void *memory = std::malloc(size ? size : 1))
		return memory;
	throw std::bad_alloc();
}

void operator delete(void *memory) noexcept
{
	release(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
	release(memory);
}

namespace sf {
	void PrintTo(const Color &colour, std::ostream *out)
	{
		*out << "(" << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ", " << int(colour.a) << ")";
	}
}

namespace {
	using Cell = std::pair<int, int>;

	const sf::Color lightGrey(128, 128, 128);
	const sf::Color darkGrey(64, 64, 64);
	const sf::Color lightGreen(128, 191, 128);
	const sf::Color darkGreen(64, 159, 64);
	const sf::Color lightMagenta(191, 128, 191);
	const sf::Color darkMagenta(159, 64, 159);

	int32_t cover(const Board &board, Side side, int x, int y)
	{
		return board.coverOf(side)[Board::countIndex(x, y)];
	}

	// The sides' bits a cell's counts call for.
	uint8_t sidesOf(int32_t black, int32_t white)
	{
		return static_cast<uint8_t>((black ? Board::blackCovers : 0) | (white ? Board::whiteCovers : 0));
	}

	// Everything the cover update may touch, copied for comparison.
	struct Snapshot {
		explicit Snapshot(const Board &board)
			: occupant(board.occupants(), board.occupants() + Board::cellCount),
			blackCover(board.coverOf(Side::Black), board.coverOf(Side::Black) + Board::cellCount),
			whiteCover(board.coverOf(Side::White), board.coverOf(Side::White) + Board::cellCount),
			coverSides(board.coverSideGrid(), board.coverSideGrid() + Board::cellCount)
		{
		}

		std::vector<int32_t> occupant;
		std::vector<int32_t> blackCover;
		std::vector<int32_t> whiteCover;
		std::vector<uint8_t> coverSides;
	};

	void expectUnchanged(const Snapshot &before, const Board &board)
	{
		Snapshot now(board);
		EXPECT_TRUE(now.occupant == before.occupant);
		EXPECT_TRUE(now.blackCover == before.blackCover);
		EXPECT_TRUE(now.whiteCover == before.whiteCover);
		EXPECT_TRUE(now.coverSides == before.coverSides);
	}

	// Every cell of the picture, row by row, as last uploaded.
	std::vector<sf::Color> shown(const BoardPicture &picture)
	{
		std::vector<sf::Color> cells;
		cells.reserve(Board::cellCount);
		for(int y = 0; y < Board::height; ++y)
			for(int x = 0; x < Board::width; ++x)
				cells.push_back(picture.shownAt(x, y));
		return cells;
	}

	// The cells where the texture on the graphics card differs from the
	// picture's own pixels.
	int textureDifferences(const BoardPicture &picture)
	{
		sf::Image image = picture.texture().copyToImage();
		EXPECT_EQ(image.getSize(), sf::Vector2u(Board::width, Board::height));
		if(image.getSize() != sf::Vector2u(Board::width, Board::height))
			return Board::cellCount;
		int wrong = 0;
		for(int x = 0; x < Board::width; ++x)
			for(int y = 0; y < Board::height; ++y)
				if(image.getPixel(x, y) != picture.shownAt(x, y))
					++wrong;
		return wrong;
	}

	// The cells where the picture differs from the colour rule applied to
	// the board's counts: what recolouring every cell would show.
	int differencesFromFullRecolour(const BoardPicture &picture, const Board &board, Side controlled)
	{
		int wrong = 0;
		for(int x = 0; x < Board::width; ++x)
			for(int y = 0; y < Board::height; ++y)
			{
				int i = Board::countIndex(x, y);
				if(picture.shownAt(x, y) != BoardPicture::cellColour(x, y, board.blackCoverAt(i),
						board.whiteCoverAt(i), controlled))
					++wrong;
			}
		return wrong;
	}

	std::vector<Offset> offsets(std::initializer_list<Cell> cells)
	{
		std::vector<Offset> result;
		for(const Cell &cell : cells)
			result.push_back(Offset{cell.first, cell.second});
		return result;
	}

	// A reach that falls off the board on every side from a corner, holds an
	// offset three times over both lists, covers its own cell, and has
	// move-only entries that must not count.
	PieceType reachingType()
	{
		PieceType type;
		type.name = "Reacher";
		type.attackOffsets = offsets({{1, 0}, {1, 0}, {-1, 0}, {0, -1}, {2, 2}});
		type.moveAttackOffsets = offsets({{0, 1}, {1, 0}, {-5, -5}, {400, 0}, {0, 280}, {0, 0}});
		type.moveOffsets = offsets({{1, 1}, {3, 3}});
		return type;
	}

	// A small cross around the piece's own cell.
	PieceType crossType()
	{
		PieceType type;
		type.name = "Cross";
		type.moveAttackOffsets = offsets({{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}});
		return type;
	}

	// Covers only its own cell.
	PieceType spotType()
	{
		PieceType type;
		type.name = "Spot";
		type.attackOffsets = offsets({{0, 0}});
		return type;
	}

	Piece piece(const PieceType &type, Side side, int x, int y)
	{
		Piece result;
		result.type = &type;
		result.side = side;
		result.x = x;
		result.y = y;
		result.dead = false;
		return result;
	}
}

TEST(BoardTest, AFreshBoardIsEmptyAndUncovered)
{
	std::unique_ptr<Board> board(new Board);

	int wrong = 0;
	for(int i = 0; i < Board::cellCount; ++i)
		if(board->occupantAt(i) != -1 || board->blackCoverAt(i) != 0 || board->whiteCoverAt(i) != 0
				|| board->sidesAt(i) != 0)
			++wrong;
	EXPECT_EQ(wrong, 0);
}

TEST(BoardPictureTest, AFreshPictureIsAnUploadedCheckerboard)
{
	EXPECT_EQ(BoardPicture::lightGrey, lightGrey);
	EXPECT_EQ(BoardPicture::darkGrey, darkGrey);
	BoardPicture picture;

	EXPECT_EQ(picture.shownAt(0, 0), lightGrey);
	EXPECT_EQ(picture.shownAt(1, 0), darkGrey);
	EXPECT_EQ(picture.shownAt(0, 1), darkGrey);
	EXPECT_EQ(picture.shownAt(399, 279), lightGrey);
	int wrong = 0;
	for(int x = 0; x < Board::width; ++x)
		for(int y = 0; y < Board::height; ++y)
			if(picture.shownAt(x, y) != ((x + y) % 2 ? darkGrey : lightGrey))
				++wrong;
	EXPECT_EQ(wrong, 0);
	// The texture already shows the checkerboard.
	EXPECT_EQ(textureDifferences(picture), 0);

	// An empty board, for White, the side a match starts with: nothing to
	// paint.
	std::unique_ptr<Board> board(new Board);
	picture.refresh(*board, Side::White);
	EXPECT_EQ(picture.repaintedCells(), 0);
	EXPECT_EQ(differencesFromFullRecolour(picture, *board, Side::White), 0);
}

// The view the screen shows the picture through starts at the smallest zoom,
// with the board's corner at the window's, showing the whole picture.
TEST(BoardViewTest, AFreshViewShowsTheWholePictureTwiceMagnifiedFromTheCorner)
{
	const BoardView view;
	EXPECT_EQ(view.zoomLevel(), 0);
	EXPECT_EQ(view.zoomFactor(), 2);
	EXPECT_EQ(view.position(), sf::Vector2f(0.f, 0.f));
	EXPECT_EQ(view.placement().getPosition(), sf::Vector2f(0.f, 0.f));
	EXPECT_EQ(view.placement().getScale(), sf::Vector2f(2.f, 2.f));
	EXPECT_EQ(view.placement().getTextureRect(), sf::IntRect(0, 0, Board::width, Board::height));
}

TEST(BoardPictureTest, ACellIsTintedByWhichSidesCoverIt)
{
	struct Case {
		const char *what;
		Side controlled;
		int x;
		int y;
		int32_t black;
		int32_t white;
		sf::Color expected;
	};
	const std::vector<Case> cases = {
		{"White plays, light cell, White only", Side::White, 0, 0, 0, 1, lightGreen},
		{"White plays, light cell, Black only", Side::White, 0, 0, 2, 0, lightMagenta},
		{"White plays, light cell, both", Side::White, 0, 0, 3, 1, lightGrey},
		{"White plays, light cell, neither", Side::White, 0, 0, 0, 0, lightGrey},
		{"White plays, dark cell, White only", Side::White, 1, 0, 0, 7, darkGreen},
		{"White plays, dark cell, Black only", Side::White, 1, 0, 1, 0, darkMagenta},
		{"White plays, dark cell, both", Side::White, 1, 0, 1, 1, darkGrey},
		{"White plays, dark cell, neither", Side::White, 1, 0, 0, 0, darkGrey},
		{"Black plays, light cell, Black only", Side::Black, 399, 279, 1, 0, lightGreen},
		{"Black plays, light cell, White only", Side::Black, 399, 279, 0, 1, lightMagenta},
		{"Black plays, light cell, both", Side::Black, 399, 279, 2, 9, lightGrey},
		{"Black plays, light cell, neither", Side::Black, 399, 279, 0, 0, lightGrey},
		{"Black plays, dark cell, Black only", Side::Black, 0, 279, 5, 0, darkGreen},
		{"Black plays, dark cell, White only", Side::Black, 0, 279, 0, 2, darkMagenta},
		{"Black plays, dark cell, both", Side::Black, 0, 279, 4, 4, darkGrey},
		{"Black plays, dark cell, neither", Side::Black, 0, 279, 0, 0, darkGrey},
	};

	// One picture follows every case, so it also goes through the changes
	// of side and of cover between them.
	BoardPicture picture;
	const PieceType spot = spotType();
	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_EQ(BoardPicture::cellColour(c.x, c.y, c.black, c.white, c.controlled), c.expected);

		// The counts made by pieces covering just that cell.
		std::unique_ptr<Board> board(new Board);
		for(int32_t i = 0; i < c.black; ++i)
			board->updateCover(piece(spot, Side::Black, c.x, c.y), +1);
		for(int32_t i = 0; i < c.white; ++i)
			board->updateCover(piece(spot, Side::White, c.x, c.y), +1);
		ASSERT_EQ(board->sidesAt(Board::countIndex(c.x, c.y)), sidesOf(c.black, c.white));
		picture.refresh(*board, c.controlled);
		EXPECT_EQ(picture.shownAt(c.x, c.y), c.expected);
		EXPECT_EQ(picture.texture().copyToImage().getPixel(c.x, c.y), c.expected);
	}
}

TEST(BoardTest, AddingThenTakingAwayCoverRestoresTheBoardExactly)
{
	struct Case {
		const char *what;
		Side side;
		int x;
		int y;
		// Cover the reaching type adds, by cell; everything else stays.
		std::map<Cell, int32_t> added;
	};
	const std::vector<Case> cases = {
		{"White in the top-left corner", Side::White, 0, 0, {{{1, 0}, 3}, {{2, 2}, 1}, {{0, 1}, 1}, {{0, 0}, 1}}},
		{"Black in the bottom-right corner", Side::Black, 399, 279,
			{{{398, 279}, 1}, {{399, 278}, 1}, {{394, 274}, 1}, {{399, 279}, 1}}},
		{"White in the top-right corner", Side::White, 399, 0, {{{398, 0}, 1}, {{399, 1}, 1}, {{399, 0}, 1}}},
		{"Black in the bottom-left corner", Side::Black, 0, 279, {{{1, 279}, 3}, {{0, 278}, 1}, {{0, 279}, 1}}},
	};

	const PieceType reacher = reachingType();
	const PieceType cross = crossType();
	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::unique_ptr<Board> board(new Board);
		BoardPicture picture;
		// The other side already covers the piece's cell and its neighbours,
		// so that some of the reach lands on contested cells.
		board->updateCover(piece(cross, otherSide(c.side), c.x, c.y), +1);
		const Snapshot before(*board);
		picture.refresh(*board, Side::White);
		const std::vector<sf::Color> shownBefore = shown(picture);

		const Piece added = piece(reacher, c.side, c.x, c.y);
		board->updateCover(added, +1);
		const std::vector<int32_t> &ownBefore = c.side == Side::Black ? before.blackCover : before.whiteCover;
		const std::vector<int32_t> &otherBefore = c.side == Side::Black ? before.whiteCover : before.blackCover;
		int wrongCounts = 0;
		int wrongSides = 0;
		for(int x = 0; x < Board::width; ++x)
			for(int y = 0; y < Board::height; ++y)
			{
				int i = Board::countIndex(x, y);
				auto it = c.added.find(Cell(x, y));
				int32_t gain = it == c.added.end() ? 0 : it->second;
				if(cover(*board, c.side, x, y) != ownBefore[i] + gain
						|| cover(*board, otherSide(c.side), x, y) != otherBefore[i])
					++wrongCounts;
				if(board->sidesAt(i) != sidesOf(board->blackCoverAt(i), board->whiteCoverAt(i)))
					++wrongSides;
			}
		EXPECT_EQ(wrongCounts, 0);
		EXPECT_EQ(wrongSides, 0);
		picture.refresh(*board, Side::White);
		EXPECT_EQ(differencesFromFullRecolour(picture, *board, Side::White), 0);
		EXPECT_TRUE(shown(picture) != shownBefore);

		board->updateCover(added, -1);
		expectUnchanged(before, *board);
		picture.refresh(*board, Side::White);
		EXPECT_TRUE(shown(picture) == shownBefore);
	}
}

TEST(BoardPictureTest, SwitchingTheSideSwapsTheTintsOfEveryCoveredCell)
{
	std::unique_ptr<Board> board(new Board);
	BoardPicture picture;
	const PieceType reacher = reachingType();
	const PieceType cross = crossType();
	// Two crosses that overlap on two cells, and a corner piece on its own.
	const std::vector<Piece> live = {
		piece(cross, Side::White, 10, 10),
		piece(cross, Side::Black, 11, 10),
		piece(reacher, Side::White, 0, 0),
		piece(reacher, Side::Black, 399, 279),
	};
	for(const Piece &p : live)
		board->updateCover(p, +1);
	picture.refresh(*board, Side::White);
	const Snapshot start(*board);
	const std::vector<sf::Color> startPicture = shown(picture);

	// The switch repaints the picture and leaves the board alone.
	picture.refresh(*board, Side::Black);
	expectUnchanged(start, *board);

	const std::map<uint32_t, sf::Color> swapped = {
		{lightGreen.toInteger(), lightMagenta}, {lightMagenta.toInteger(), lightGreen},
		{darkGreen.toInteger(), darkMagenta}, {darkMagenta.toInteger(), darkGreen},
	};
	int tinted = 0;
	int contested = 0;
	int wrong = 0;
	for(int x = 0; x < Board::width; ++x)
		for(int y = 0; y < Board::height; ++y)
		{
			int i = Board::countIndex(x, y);
			sf::Color before = startPicture[static_cast<size_t>(y * Board::width + x)];
			sf::Color now = picture.shownAt(x, y);
			if((board->blackCoverAt(i) != 0) != (board->whiteCoverAt(i) != 0))
			{
				++tinted;
				auto it = swapped.find(before.toInteger());
				if(it == swapped.end() || now != it->second)
					++wrong;
			}
			else
			{
				contested += board->blackCoverAt(i) != 0;
				if(now != before)
					++wrong;
			}
		}
	EXPECT_EQ(wrong, 0);
	EXPECT_EQ(tinted, 14);
	EXPECT_EQ(contested, 2);
	EXPECT_EQ(textureDifferences(picture), 0);

	// Switching back brings back the very first picture.
	picture.refresh(*board, Side::White);
	EXPECT_TRUE(shown(picture) == startPicture);
	EXPECT_EQ(textureDifferences(picture), 0);
}

TEST(BoardPictureTest, ACoverChangeReachesTheScreenOnlyWithTheNextRefresh)
{
	std::unique_ptr<Board> board(new Board);
	BoardPicture picture;
	const PieceType reacher = reachingType();
	board->updateCover(piece(reacher, Side::White, 4, 4), +1);

	// (5, 4) is a dark cell that White alone now covers: the board knows at
	// once, the picture and the screen only after the refresh.
	EXPECT_EQ(board->sidesAt(Board::countIndex(5, 4)), Board::whiteCovers);
	EXPECT_EQ(picture.shownAt(5, 4), darkGrey);
	EXPECT_EQ(picture.texture().copyToImage().getPixel(5, 4), darkGrey);

	picture.refresh(*board, Side::White);
	EXPECT_EQ(picture.shownAt(5, 4), darkGreen);
	EXPECT_EQ(picture.texture().copyToImage().getPixel(5, 4), darkGreen);
	EXPECT_EQ(textureDifferences(picture), 0);
}

// A refresh compares the board's covering sides with those it last painted
// and repaints the cells that differ, all of them when the side changed.
TEST(BoardPictureTest, ARefreshRepaintsOnlyTheCellsWhoseCoveringSidesChanged)
{
	std::unique_ptr<Board> board(new Board);
	BoardPicture picture;
	const PieceType reacher = reachingType();
	const PieceType cross = crossType();

	// From (4, 4) the reach lands on (5, 4) three times and on five other
	// cells once; the rest falls off the board.
	board->updateCover(piece(reacher, Side::White, 4, 4), +1);
	picture.refresh(*board, Side::White);
	EXPECT_EQ(picture.repaintedCells(), 6);

	// The same reach again only raises counts: no cell changes sides.
	const std::vector<sf::Color> once = shown(picture);
	board->updateCover(piece(reacher, Side::White, 4, 4), +1);
	picture.refresh(*board, Side::White);
	EXPECT_EQ(picture.repaintedCells(), 0);
	EXPECT_TRUE(shown(picture) == once);

	// A Black cross at (5, 5) makes (4, 5) and (5, 4) contested and three
	// cells Black's.
	board->updateCover(piece(cross, Side::Black, 5, 5), +1);
	picture.refresh(*board, Side::White);
	EXPECT_EQ(picture.repaintedCells(), 5);
	EXPECT_EQ(picture.shownAt(5, 4), darkGrey);
	EXPECT_EQ(picture.shownAt(4, 5), darkGrey);
	EXPECT_EQ(picture.shownAt(5, 5), lightMagenta);
	EXPECT_EQ(differencesFromFullRecolour(picture, *board, Side::White), 0);

	// Cover that comes and goes between two refreshes leaves nothing to do.
	board->updateCover(piece(cross, Side::Black, 200, 100), +1);
	board->updateCover(piece(cross, Side::Black, 200, 100), -1);
	picture.refresh(*board, Side::White);
	EXPECT_EQ(picture.repaintedCells(), 0);

	// A change of side repaints every cell, even with no change of cover;
	// then there is nothing left to repaint.
	picture.refresh(*board, Side::Black);
	EXPECT_EQ(picture.repaintedCells(), Board::cellCount);
	EXPECT_EQ(differencesFromFullRecolour(picture, *board, Side::Black), 0);
	picture.refresh(*board, Side::Black);
	EXPECT_EQ(picture.repaintedCells(), 0);
	EXPECT_EQ(textureDifferences(picture), 0);
}

// Many pieces come and go between refreshes, some refreshes for the other
// side: after each, the picture and the texture are what recolouring every
// cell from the counts would give.
TEST(BoardPictureTest, RepaintingTheChangesGivesTheSamePictureAsAFullRecolour)
{
	std::unique_ptr<Board> board(new Board);
	BoardPicture picture;
	const PieceType types[] = {reachingType(), crossType(), spotType()};
	std::vector<Piece> live;
	Random random(2024);
	Side controlled = Side::White;
	for(int round = 0; round < 12; ++round)
	{
		SCOPED_TRACE(round);
		for(int change = 0; change < 300; ++change)
		{
			// Mostly additions, near a corner often, so that reach falls
			// off the board and pieces overlap.
			if(live.empty() || random.below(3) != 0)
			{
				int x = random.below(2) ? random.below(Board::width) : random.below(8);
				int y = random.below(2) ? random.below(Board::height) : random.below(8);
				Side side = random.below(2) ? Side::Black : Side::White;
				live.push_back(piece(types[random.below(3)], side, x, y));
				board->updateCover(live.back(), +1);
			}
			else
			{
				size_t which = static_cast<size_t>(random.below(static_cast<int32_t>(live.size())));
				board->updateCover(live[which], -1);
				live.erase(live.begin() + static_cast<std::ptrdiff_t>(which));
			}
		}
		if(round % 4 == 3)
			controlled = otherSide(controlled);
		picture.refresh(*board, controlled);
		EXPECT_EQ(differencesFromFullRecolour(picture, *board, controlled), 0);
		EXPECT_EQ(textureDifferences(picture), 0);
	}
	// The run went through contested and single-side cells alike.
	int contested = 0;
	int single = 0;
	for(int i = 0; i < Board::cellCount; ++i)
	{
		contested += board->sidesAt(i) == (Board::blackCovers | Board::whiteCovers);
		single += board->sidesAt(i) == Board::blackCovers || board->sidesAt(i) == Board::whiteCovers;
	}
	EXPECT_GT(contested, 0);
	EXPECT_GT(single, 0);
}

TEST(BoardTest, TheCoverUpdateAllocatesNothing)
{
	std::unique_ptr<Board> board(new Board);
	const PieceType reacher = reachingType();
	const Piece corner = piece(reacher, Side::Black, 0, 0);
	const Piece middle = piece(reacher, Side::White, 200, 140);

	long before = allocationCount;
	for(int i = 0; i < 100; ++i)
	{
		board->updateCover(corner, +1);
		board->updateCover(middle, +1);
		board->updateCover(middle, -1);
		board->updateCover(corner, -1);
	}
	EXPECT_EQ(allocationCount - before, 0);
}
