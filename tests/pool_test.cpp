#include "match/PiecePool.h"

#include "board/Board.h"
#include "board/Piece.h"
#include "content/Behaviour.h"
#include "content/ChessSet.h"
#include "foundation/Random.h"
#include "match/SideSettings.h"
#include "screen/board/BoardPicture.h"

#include "support/RandomDraws.h"
#include "support/SharedContext.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
	std::vector<Offset> offsets(std::initializer_list<std::pair<int32_t, int32_t>> cells)
	{
		std::vector<Offset> result;
		for(const auto &cell : cells)
			result.push_back(Offset{cell.first, cell.second});
		return result;
	}

	PieceType crossType()
	{
		PieceType type;
		type.name = "Cross";
		type.moveAttackOffsets = offsets({{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}});
		return type;
	}

	// Reach that falls off the board near the edges and holds one offset
	// twice; its move-only entries are no cover.
	PieceType reachingType()
	{
		PieceType type;
		type.name = "Reacher";
		type.attackOffsets = offsets({{3, 0}, {3, 0}, {-7, 5}, {0, -150}});
		type.moveAttackOffsets = offsets({{3, 0}, {2, 2}, {-2, -2}, {399, 279}});
		type.moveOffsets = offsets({{1, 1}, {0, 2}});
		return type;
	}

	PieceType pawnType()
	{
		PieceType type;
		type.name = "Pawn";
		type.attackOffsets = offsets({{1, 1}, {1, -1}, {-1, 1}, {-1, -1}});
		type.moveOffsets = offsets({{1, 0}, {-1, 0}, {0, 1}, {0, -1}});
		return type;
	}

	std::unique_ptr<PiecePool> makePool()
	{
		return std::unique_ptr<PiecePool>(new PiecePool);
	}

	// A chess set of the given types, each knowing its place in it, as the
	// sides' settings find them.
	ChessSet chessSetOf(std::initializer_list<PieceType> types)
	{
		ChessSet result;
		for(const PieceType &type : types)
		{
			result.push_back(std::make_unique<PieceType>(type));
			result.back()->index = static_cast<int32_t>(result.size()) - 1;
		}
		return result;
	}

	// The count grids, the occupants and the sides covering each cell,
	// copied for comparison.
	struct BoardState {
		explicit BoardState(const Board &board)
			: occupant(board.occupants(), board.occupants() + Board::cellCount),
			blackCover(board.coverOf(Side::Black), board.coverOf(Side::Black) + Board::cellCount),
			whiteCover(board.coverOf(Side::White), board.coverOf(Side::White) + Board::cellCount),
			coverSides(board.coverSideGrid(), board.coverSideGrid() + Board::cellCount)
		{
		}

		bool operator==(const BoardState &other) const
		{
			return occupant == other.occupant && blackCover == other.blackCover
				&& whiteCover == other.whiteCover && coverSides == other.coverSides;
		}

		std::vector<int32_t> occupant;
		std::vector<int32_t> blackCover;
		std::vector<int32_t> whiteCover;
		std::vector<uint8_t> coverSides;
	};
}

TEST(PieceTest, ADefaultRecordIsADeadBlackPieceAtTheOriginSentAnywhere)
{
	Piece piece;
	EXPECT_EQ(piece.energy, 0);
	EXPECT_EQ(piece.type, nullptr);
	EXPECT_EQ(piece.side, Side::Black);
	EXPECT_EQ(piece.x, 0);
	EXPECT_EQ(piece.y, 0);
	EXPECT_TRUE(piece.dead);
	EXPECT_FALSE(piece.selected);
	EXPECT_EQ(piece.destination.left, 0);
	EXPECT_EQ(piece.destination.top, 0);
	EXPECT_EQ(piece.destination.width, 400);
	EXPECT_EQ(piece.destination.height, 280);
	// One byte each, with White 0 and Black 1.
	EXPECT_EQ(sizeof(Side), 1u);
	EXPECT_EQ(static_cast<int>(Side::White), 0);
	EXPECT_EQ(static_cast<int>(Side::Black), 1);
	EXPECT_EQ(otherSide(Side::White), Side::Black);
	EXPECT_EQ(otherSide(Side::Black), Side::White);
}

TEST(PiecePoolTest, AFreshPoolHasFourThousandDeadSlotsQueuedInOrder)
{
	std::unique_ptr<PiecePool> pool = makePool();

	ASSERT_EQ(pool->size(), 4000u);
	ASSERT_EQ(pool->freeQueue().size(), 4000u);
	int wrong = 0;
	for(int32_t slot = 0; slot < 4000; ++slot)
		if(!pool->record(slot).dead || pool->freeQueue()[slot] != slot)
			++wrong;
	EXPECT_EQ(wrong, 0);
	EXPECT_TRUE(pool->scratch().empty());
}

TEST(PiecePoolTest, PlacementsTakeTheFirstSlotsWithADrawnStartingEnergy)
{
	std::unique_ptr<Board> board(new Board);
	std::unique_ptr<PiecePool> pool = makePool();
	const PieceType cross = crossType();
	const std::vector<int> draws = test::drawsFrom(4242, 4);

	Random random(4242);
	struct Placed {
		Side side;
		int32_t x;
		int32_t y;
	};
	const Placed placed[] = {{Side::Black, 0, 0}, {Side::White, 399, 279}, {Side::White, 17, 33}};
	for(int32_t i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		int32_t slot = pool->place(*board, &cross, placed[i].side, placed[i].x, placed[i].y, random);
		EXPECT_EQ(slot, i);

		const Piece &piece = pool->record(slot);
		EXPECT_EQ(piece.slot, i);
		EXPECT_EQ(piece.energy, draws[i] % 1000);
		EXPECT_GE(piece.energy, 0);
		EXPECT_LT(piece.energy, 1000);
		EXPECT_EQ(piece.type, &cross);
		EXPECT_EQ(piece.side, placed[i].side);
		EXPECT_EQ(piece.x, placed[i].x);
		EXPECT_EQ(piece.y, placed[i].y);
		EXPECT_FALSE(piece.dead);
		EXPECT_FALSE(piece.selected);
		EXPECT_EQ(piece.destination.width, 400);
		EXPECT_EQ(board->occupantAt(Board::countIndex(placed[i].x, placed[i].y)), slot);
		const int32_t *cover = placed[i].side == Side::Black ? board->coverOf(Side::Black) : board->coverOf(Side::White);
		EXPECT_EQ(cover[Board::countIndex(placed[i].x, placed[i].y)], 1);
	}
	// One draw per placement and no more.
	EXPECT_EQ(random.next(), draws[3]);
	EXPECT_EQ(pool->freeQueue().front(), 3);
	EXPECT_EQ(pool->freeQueue().size(), 3997u);
}

TEST(PiecePoolTest, FreedSlotsAreReusedFirstInFirstOutAndThePoolGrowsByOne)
{
	std::unique_ptr<Board> board(new Board);
	std::unique_ptr<PiecePool> pool = makePool();
	const PieceType cross = crossType();
	Random random(7);
	for(int32_t x = 0; x < 3; ++x)
		pool->place(*board, &cross, Side::White, x * 10, 5, random);

	// Slot 1 is freed while 3..3999 wait: it comes back only after them.
	ASSERT_TRUE(pool->tryRemove(*board, 1, 0, random));
	Piece record;
	record.dead = false;
	for(int32_t expected = 3; expected < 4000; ++expected)
		ASSERT_EQ(pool->addPiece(record, random), expected);
	EXPECT_EQ(pool->addPiece(record, random), 1);
	EXPECT_TRUE(pool->freeQueue().empty());

	// With no slot free the record goes at the end.
	const int expectedEnergy = test::drawsFrom(99, 1)[0] % 1000;
	Random growing(99);
	EXPECT_EQ(pool->addPiece(record, growing), 4000);
	ASSERT_EQ(pool->size(), 4001u);
	EXPECT_EQ(pool->record(4000).slot, 4000);
	EXPECT_EQ(pool->record(4000).energy, expectedEnergy);
	EXPECT_FALSE(pool->record(4000).dead);

	// Slots freed in the order 2, 0 come back in that order, then growth.
	ASSERT_TRUE(pool->tryRemove(*board, 2, 0, random));
	ASSERT_TRUE(pool->tryRemove(*board, 0, 0, random));
	EXPECT_EQ(pool->addPiece(record, random), 2);
	EXPECT_EQ(pool->addPiece(record, random), 0);
	EXPECT_EQ(pool->addPiece(record, random), 4001);
	EXPECT_EQ(pool->size(), 4002u);
}

TEST(PiecePoolTest, ANegativeSlotIsNothingToRemove)
{
	std::unique_ptr<Board> board(new Board);
	std::unique_ptr<PiecePool> pool = makePool();
	const PieceType cross = crossType();
	Random placing(1);
	pool->place(*board, &cross, Side::Black, 5, 5, placing);
	const BoardState before(*board);
	const std::vector<int> draws = test::drawsFrom(31, 1);

	// Even a chance that always blocks takes no draw for nothing.
	Random random(31);
	EXPECT_TRUE(pool->tryRemove(*board, -1, 100, random));
	EXPECT_EQ(random.next(), draws[0]);
	EXPECT_TRUE(BoardState(*board) == before);
	EXPECT_EQ(pool->freeQueue().size(), 3999u);
	EXPECT_FALSE(pool->record(0).dead);
}

// The pool rolls against the chance it is given; the sides' settings give the
// chance of the piece's own side for its type.
TEST(PiecePoolTest, TheBlockChanceOfThePiecesOwnSideDecidesItsRemoval)
{
	struct Case {
		const char *what;
		Side side;
		int32_t blackChance;
		int32_t whiteChance;
		bool removed;
	};
	const std::vector<Case> cases = {
		{"White, no chance", Side::White, 0, 0, true},
		{"Black, no chance", Side::Black, 0, 0, true},
		{"White, only Black blocks", Side::White, 100, 0, true},
		{"Black, only White blocks", Side::Black, 0, 100, true},
		{"Black, Black blocks always", Side::Black, 100, 0, false},
		{"White, White blocks always", Side::White, 0, 100, false},
		{"a chance above 100", Side::White, 250, 250, false},
		{"a negative chance", Side::Black, -5, -5, true},
	};

	const std::vector<int> draws = test::drawsFrom(555, 2);
	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::unique_ptr<Board> board(new Board);
		std::unique_ptr<PiecePool> pool = makePool();
		// The piece's type, and a neighbour's.
		const ChessSet types = chessSetOf({crossType(), crossType()});
		const PieceType &type = *types[0];
		const PieceType &neighbour = *types[1];
		const BehaviourList behaviours;
		SideSettings settings(types, behaviours);
		settings.of(Side::Black, type).blockChance = c.blackChance;
		settings.of(Side::White, type).blockChance = c.whiteChance;
		// A neighbour first, so that removing the piece must leave another
		// piece's cover alone.
		Random placing(1);
		pool->place(*board, &neighbour, Side::White, 201, 100, placing);
		const BoardState withoutPiece(*board);
		int32_t slot = pool->place(*board, &type, c.side, 200, 100, placing);
		const BoardState placed(*board);
		const Piece record = pool->record(slot);

		Random random(555);
		EXPECT_EQ(pool->tryRemove(*board, slot, settings.of(pool->record(slot)).blockChance, random), c.removed);
		// Exactly one draw, whatever the outcome.
		EXPECT_EQ(random.next(), draws[1]);

		const Piece &after = pool->record(slot);
		EXPECT_EQ(after.dead, c.removed);
		EXPECT_EQ(after.type, record.type);
		EXPECT_EQ(after.side, record.side);
		EXPECT_EQ(after.x, record.x);
		EXPECT_EQ(after.y, record.y);
		EXPECT_EQ(after.slot, slot);
		EXPECT_EQ(after.energy, record.energy);
		if(c.removed)
		{
			EXPECT_EQ(board->occupantAt(Board::countIndex(200, 100)), -1);
			EXPECT_EQ(pool->freeQueue().size(), 3999u);
			EXPECT_EQ(pool->freeQueue().back(), slot);
			// Its cover and its occupant are gone, and nothing else changed.
			EXPECT_TRUE(BoardState(*board) == withoutPiece);
		}
		else
		{
			EXPECT_TRUE(BoardState(*board) == placed);
			EXPECT_EQ(pool->freeQueue().size(), 3998u);
			EXPECT_EQ(pool->freeQueue().back(), 3999);
			EXPECT_EQ(board->occupantAt(Board::countIndex(200, 100)), slot);
		}
	}
}

TEST(PiecePoolTest, APieceSurvivesOnlyWhenTheDrawFallsBelowItsBlockChance)
{
	std::unique_ptr<Board> board(new Board);
	std::unique_ptr<PiecePool> pool = makePool();
	const PieceType type = crossType();
	Random placing(1);
	for(unsigned seed = 1; seed <= 20; ++seed)
	{
		SCOPED_TRACE(seed);
		const int draw = test::drawsFrom(seed, 1)[0] % 100;

		// A chance of exactly the draw does not save the piece; one more does.
		int32_t slot = pool->place(*board, &type, Side::Black, 50, 50, placing);
		Random saving(seed);
		EXPECT_FALSE(pool->tryRemove(*board, slot, draw + 1, saving));
		EXPECT_FALSE(pool->record(slot).dead);

		Random losing(seed);
		EXPECT_TRUE(pool->tryRemove(*board, slot, draw, losing));
		EXPECT_TRUE(pool->record(slot).dead);
	}
}

namespace {
	// Checks every link between the pool and the board against a recount made
	// from the live records alone, and the board's picture, brought up to date
	// for the side, against the colour rule of the recount; returns the
	// number of live pieces.
	size_t expectConsistent(const Board &board, const PiecePool &pool, BoardPicture &picture, Side side)
	{
		picture.refresh(board, side);
		std::vector<int32_t> black(Board::cellCount, 0);
		std::vector<int32_t> white(Board::cellCount, 0);
		size_t live = 0;
		int wrongOccupants = 0;
		int wrongSlots = 0;
		for(size_t slot = 0; slot < pool.size(); ++slot)
		{
			const Piece &piece = pool.record(slot);
			if(piece.slot != -1 && piece.slot != static_cast<int32_t>(slot))
				++wrongSlots;
			if(piece.dead)
				continue;
			++live;
			if(piece.slot != static_cast<int32_t>(slot))
				++wrongSlots;
			if(board.occupantAt(Board::countIndex(piece.x, piece.y)) != static_cast<int32_t>(slot))
				++wrongOccupants;
			std::vector<int32_t> &cover = piece.side == Side::Black ? black : white;
			for(const std::vector<Offset> *list : {&piece.type->attackOffsets, &piece.type->moveAttackOffsets})
				for(const Offset &offset : *list)
					if(Board::onBoard(piece.x + offset.dx, piece.y + offset.dy))
						++cover[Board::countIndex(piece.x + offset.dx, piece.y + offset.dy)];
		}

		int wrongCounts = 0;
		int wrongSides = 0;
		int wrongPixels = 0;
		size_t occupied = 0;
		for(int x = 0; x < Board::width; ++x)
			for(int y = 0; y < Board::height; ++y)
			{
				int i = Board::countIndex(x, y);
				if(board.blackCoverAt(i) != black[i] || board.whiteCoverAt(i) != white[i])
					++wrongCounts;
				uint8_t sides = static_cast<uint8_t>((black[i] ? Board::blackCovers : 0)
					| (white[i] ? Board::whiteCovers : 0));
				if(board.sidesAt(i) != sides)
					++wrongSides;
				sf::Color colour = BoardPicture::cellColour(x, y, black[i], white[i], side);
				if(picture.shownAt(x, y) != colour || colour.a != 255)
					++wrongPixels;
				if(board.occupantAt(i) != -1)
				{
					++occupied;
					const Piece &piece = pool.record(board.occupantAt(i));
					if(piece.dead || piece.x != x || piece.y != y)
						++wrongOccupants;
				}
			}
		EXPECT_EQ(wrongCounts, 0);
		EXPECT_EQ(wrongSides, 0);
		EXPECT_EQ(wrongPixels, 0);
		EXPECT_EQ(wrongOccupants, 0);
		EXPECT_EQ(wrongSlots, 0);
		EXPECT_EQ(occupied, live);

		// Each slot is either free (and dead) or live, never both.
		std::set<int32_t> free(pool.freeQueue().begin(), pool.freeQueue().end());
		EXPECT_EQ(free.size(), pool.freeQueue().size()) << "a slot is queued twice";
		int wrongFree = 0;
		for(int32_t slot : free)
			if(slot < 0 || static_cast<size_t>(slot) >= pool.size() || !pool.record(slot).dead)
				++wrongFree;
		EXPECT_EQ(wrongFree, 0);
		EXPECT_EQ(free.size() + live, pool.size());
		return live;
	}
}

TEST(PlacementTest, ManyPlacementsAndRemovalsKeepTheBoardAndThePoolInStep)
{
	std::unique_ptr<Board> board(new Board);
	std::unique_ptr<PiecePool> pool = makePool();
	const ChessSet types = chessSetOf({crossType(), reachingType(), pawnType()});
	const BehaviourList behaviours;
	SideSettings settings(types, behaviours);
	settings.of(Side::Black, *types[1]).blockChance = 50;
	settings.of(Side::Black, *types[2]).blockChance = 100;
	settings.of(Side::White, *types[2]).blockChance = 30;
	BoardPicture picture;
	// The picture is checked for each side in turn, so that it follows
	// both the cover's changes and the switches of side.
	Side shownFor = Side::White;

	// Filling up, churning, filling past the 4000 first slots, emptying.
	struct Phase {
		int steps;
		int placePercent;
	};
	const Phase phases[] = {{6000, 80}, {4000, 50}, {4000, 90}, {6000, 10}};
	// The test's choices and the pool's draws from one generator.
	Random random(20240601);
	size_t mostLive = 0;
	for(const Phase &phase : phases)
	{
		for(int step = 0; step < phase.steps; ++step)
		{
			if(random.next() % 100 < phase.placePercent)
			{
				int32_t x;
				int32_t y;
				do {
					x = random.next() % Board::width;
					y = random.next() % Board::height;
				} while(board->occupantAt(Board::countIndex(x, y)) != -1);
				const PieceType &type = *types[static_cast<size_t>(random.next() % 3)];
				Side side = random.next() % 2 ? Side::Black : Side::White;
				pool->place(*board, &type, side, x, y, random);
				continue;
			}
			// The first live piece from a random slot on.
			size_t size = pool->size();
			size_t start = static_cast<size_t>(random.next()) % size;
			for(size_t i = 0; i < size; ++i)
			{
				int32_t slot = static_cast<int32_t>((start + i) % size);
				if(pool->record(slot).dead)
					continue;
				if(random.next() % 2)
					pool->tryRemove(*board, slot, settings.of(pool->record(slot)).blockChance, random);
				else
					pool->remove(*board, slot);
				break;
			}
		}
		SCOPED_TRACE("after a phase of " + std::to_string(phase.steps) + " steps");
		mostLive = std::max(mostLive, expectConsistent(*board, *pool, picture, shownFor));
		shownFor = otherSide(shownFor);
	}
	// The run went past the first 4000 slots, so the pool grew.
	EXPECT_GT(mostLive, 4000u);
	EXPECT_GT(pool->size(), 4000u);
}
