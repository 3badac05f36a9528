#include "board/Board.h"

#include "content/ChessSet.h"
#include "board/Piece.h"

#include "support/SharedContext.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

	sf::Color pixelAt(const Board &board, int x, int y)
	{
		const uint8_t *pixel = board.pixels + Board::pixelIndex(x, y);
		return sf::Color(pixel[0], pixel[1], pixel[2], pixel[3]);
	}

	int32_t &cover(Board &board, Side side, int x, int y)
	{
		return (side == Side::Black ? board.blackCover : board.whiteCover)[Board::countIndex(x, y)];
	}

	// Everything the cover update may touch, copied for comparison.
	struct Snapshot {
		explicit Snapshot(const Board &board)
			: occupant(board.occupant, board.occupant + Board::cellCount),
			blackCover(board.blackCover, board.blackCover + Board::cellCount),
			whiteCover(board.whiteCover, board.whiteCover + Board::cellCount),
			pixels(board.pixels, board.pixels + Board::cellCount * 4)
		{
		}

		std::vector<int32_t> occupant;
		std::vector<int32_t> blackCover;
		std::vector<int32_t> whiteCover;
		std::vector<uint8_t> pixels;
	};

	void expectUnchanged(const Snapshot &before, const Board &board)
	{
		Snapshot now(board);
		EXPECT_TRUE(now.occupant == before.occupant);
		EXPECT_TRUE(now.blackCover == before.blackCover);
		EXPECT_TRUE(now.whiteCover == before.whiteCover);
		EXPECT_TRUE(now.pixels == before.pixels);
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

TEST(BoardTest, AFreshBoardIsAnUncoveredCheckerboard)
{
	std::unique_ptr<Board> board(new Board);

	EXPECT_EQ(pixelAt(*board, 0, 0), lightGrey);
	EXPECT_EQ(pixelAt(*board, 1, 0), darkGrey);
	EXPECT_EQ(pixelAt(*board, 0, 1), darkGrey);
	EXPECT_EQ(pixelAt(*board, 399, 279), lightGrey);
	int wrong = 0;
	for(int x = 0; x < Board::width; ++x)
		for(int y = 0; y < Board::height; ++y)
		{
			int i = Board::countIndex(x, y);
			sf::Color expected = (x + y) % 2 ? darkGrey : lightGrey;
			if(pixelAt(*board, x, y) != expected || board->occupant[i] != -1 || board->blackCover[i] != 0
					|| board->whiteCover[i] != 0)
				++wrong;
		}
	EXPECT_EQ(wrong, 0);

	EXPECT_EQ(board->zoom, 0);
	EXPECT_EQ(board->controlledSide, Side::White);
	EXPECT_EQ(board->sprite.getPosition(), sf::Vector2f(0.f, 0.f));
	EXPECT_EQ(board->sprite.getScale(), sf::Vector2f(2.f, 2.f));
	EXPECT_EQ(board->sprite.getTexture(), &board->texture);
	EXPECT_EQ(board->sprite.getTextureRect(), sf::IntRect(0, 0, 400, 280));

	// The texture already shows the checkerboard.
	sf::Image shown = board->texture.copyToImage();
	ASSERT_EQ(shown.getSize(), sf::Vector2u(400, 280));
	EXPECT_EQ(std::memcmp(shown.getPixelsPtr(), board->pixels, sizeof(board->pixels)), 0);
}

TEST(BoardTest, ACellIsTintedByWhichSidesCoverIt)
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

	std::unique_ptr<Board> board(new Board);
	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		board->controlledSide = c.controlled;
		board->blackCover[Board::countIndex(c.x, c.y)] = c.black;
		board->whiteCover[Board::countIndex(c.x, c.y)] = c.white;
		board->recolourCell(c.x, c.y);
		EXPECT_EQ(pixelAt(*board, c.x, c.y), c.expected);
		EXPECT_EQ(Board::cellColour(c.x, c.y, c.black, c.white, c.controlled), c.expected);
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
		// The other side already covers the piece's cell and its neighbours,
		// so that some of the reach lands on contested cells.
		board->updateCover(piece(cross, otherSide(c.side), c.x, c.y), +1);
		const Snapshot before(*board);

		const Piece added = piece(reacher, c.side, c.x, c.y);
		board->updateCover(added, +1);
		const std::vector<int32_t> &ownBefore = c.side == Side::Black ? before.blackCover : before.whiteCover;
		const std::vector<int32_t> &otherBefore = c.side == Side::Black ? before.whiteCover : before.blackCover;
		int wrongCounts = 0;
		int wrongPixels = 0;
		for(int x = 0; x < Board::width; ++x)
			for(int y = 0; y < Board::height; ++y)
			{
				int i = Board::countIndex(x, y);
				auto it = c.added.find(Cell(x, y));
				int32_t gain = it == c.added.end() ? 0 : it->second;
				if(cover(*board, c.side, x, y) != ownBefore[i] + gain
						|| cover(*board, otherSide(c.side), x, y) != otherBefore[i])
					++wrongCounts;
				sf::Color expected = Board::cellColour(x, y, board->blackCover[i], board->whiteCover[i],
					board->controlledSide);
				if(pixelAt(*board, x, y) != expected)
					++wrongPixels;
			}
		EXPECT_EQ(wrongCounts, 0);
		EXPECT_EQ(wrongPixels, 0);
		EXPECT_TRUE(Snapshot(*board).pixels != before.pixels);

		board->updateCover(added, -1);
		expectUnchanged(before, *board);
	}
}

TEST(BoardTest, SwitchingTheControlledSideSwapsTheTintsOnceCoverIsReAdded)
{
	std::unique_ptr<Board> board(new Board);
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
	const Snapshot start(*board);

	// The switch itself recolours nothing.
	board->controlledSide = Side::Black;
	expectUnchanged(start, *board);

	for(const Piece &p : live)
	{
		board->updateCover(p, -1);
		board->updateCover(p, +1);
	}
	EXPECT_TRUE(Snapshot(*board).blackCover == start.blackCover);
	EXPECT_TRUE(Snapshot(*board).whiteCover == start.whiteCover);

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
			const uint8_t *old = start.pixels.data() + Board::pixelIndex(x, y);
			sf::Color before(old[0], old[1], old[2], old[3]);
			sf::Color now = pixelAt(*board, x, y);
			if((board->blackCover[i] != 0) != (board->whiteCover[i] != 0))
			{
				++tinted;
				auto it = swapped.find(before.toInteger());
				if(it == swapped.end() || now != it->second)
					++wrong;
			}
			else
			{
				contested += board->blackCover[i] != 0;
				if(now != before)
					++wrong;
			}
		}
	EXPECT_EQ(wrong, 0);
	EXPECT_EQ(tinted, 14);
	EXPECT_EQ(contested, 2);

	// Switching back brings back the very first picture.
	board->controlledSide = Side::White;
	for(const Piece &p : live)
	{
		board->updateCover(p, -1);
		board->updateCover(p, +1);
	}
	expectUnchanged(start, *board);
}

TEST(BoardTest, ACoverChangeReachesTheScreenOnlyWithTheNextRefresh)
{
	std::unique_ptr<Board> board(new Board);
	const PieceType reacher = reachingType();
	board->updateCover(piece(reacher, Side::White, 4, 4), +1);

	// (5, 4) is a dark cell that White alone now covers.
	EXPECT_EQ(pixelAt(*board, 5, 4), darkGreen);
	EXPECT_EQ(board->texture.copyToImage().getPixel(5, 4), darkGrey);

	board->zoom = 4;
	board->refreshImage();
	sf::Image shown = board->texture.copyToImage();
	EXPECT_EQ(shown.getPixel(5, 4), darkGreen);
	EXPECT_EQ(std::memcmp(shown.getPixelsPtr(), board->pixels, sizeof(board->pixels)), 0);
	// The refresh also brings the sprite to the zoom level's factor.
	EXPECT_EQ(board->sprite.getScale(), sf::Vector2f(8.f, 8.f));
	EXPECT_EQ(board->sprite.getTextureRect(), sf::IntRect(0, 0, 400, 280));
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
