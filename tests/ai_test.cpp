// The piece AI: which cells become candidates, how they are scored, which one
// wins, what a capture does, and the random draws a turn takes.

#include "support/RandomDraws.h"

#include "board/Board.h"
#include "board/BoardSetup.h"
#include "content/Behaviour.h"
#include "content/ChessSet.h"
#include "foundation/Random.h"
#include "match/PieceAI.h"
#include "match/PiecePool.h"
#include "match/SideSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {
	enum class List { Move, Attack, MoveAttack };

	void addOffset(PieceType &type, List list, int32_t dx, int32_t dy)
	{
		Offset offset;
		offset.dx = dx;
		offset.dy = dy;
		if(list == List::Move)
			type.moveOffsets.push_back(offset);
		else if(list == List::Attack)
			type.attackOffsets.push_back(offset);
		else
			type.moveAttackOffsets.push_back(offset);
	}

	void addFactor(Behaviour &behaviour, FactorKind kind, int32_t weight)
	{
		BehaviourFactor factor;
		factor.kind = kind;
		factor.weight = weight;
		behaviour.factors.push_back(factor);
	}

	// A board and a pool with piece types and behaviours made for each test.
	// Each type's settings are the same for both sides: the behaviour given
	// to newType and no block chance unless a test sets one.
	class PieceAITest : public ::testing::Test {
	protected:
		PieceType &newType(int32_t materialValue = 1, const Behaviour *behaviour = nullptr)
		{
			types.push_back(std::make_unique<PieceType>());
			PieceType &type = *types.back();
			type.index = static_cast<int32_t>(types.size()) - 1;
			type.materialValue = materialValue;
			TypeSettings chosen;
			chosen.behaviour = behaviour ? behaviour : &plain;
			typeSettings.push_back({chosen, chosen});
			return type;
		}

		void setBehaviour(const PieceType &type, Side side, const Behaviour &behaviour)
		{
			typeSettings[static_cast<size_t>(type.index)][static_cast<size_t>(side)].behaviour = &behaviour;
		}

		void setBlockChance(const PieceType &type, Side side, int32_t chance)
		{
			typeSettings[static_cast<size_t>(type.index)][static_cast<size_t>(side)].blockChance = chance;
		}

		// A fresh board and pool with no types yet.
		void startOver()
		{
			board = std::make_unique<Board>();
			pool = std::make_unique<PiecePool>();
			types.clear();
			typeSettings.clear();
		}

		int32_t put(const PieceType &type, Side side, int32_t x, int32_t y)
		{
			return pool->place(*board, &type, side, x, y, placing);
		}

		// One turn of the piece in the slot, drawing from the generator.
		void turn(int32_t slot, Random &random)
		{
			BehaviourList noBehaviours;
			SideSettings settings(types, noBehaviours);
			for(const std::unique_ptr<PieceType> &type : types)
				for(Side side : {Side::White, Side::Black})
					settings.of(side, *type) = typeSettings[static_cast<size_t>(type->index)][static_cast<size_t>(side)];
			takeTurn(*pool, slot, *board, settings, random);
		}

		// A turn whose draws do not matter to the test.
		void turn(int32_t slot)
		{
			turn(slot, turnDraws);
		}

		int32_t occupantAt(int32_t x, int32_t y) const
		{
			return board->occupantAt(Board::countIndex(x, y));
		}

		int32_t whiteCoverAt(int32_t x, int32_t y) const
		{
			return board->whiteCoverAt(Board::countIndex(x, y));
		}

		int32_t blackCoverAt(int32_t x, int32_t y) const
		{
			return board->blackCoverAt(Board::countIndex(x, y));
		}

		const MoveCandidate *candidateAt(int32_t x, int32_t y) const
		{
			for(const MoveCandidate &candidate : pool->scratch())
				if(candidate.x == x && candidate.y == y)
					return &candidate;
			return nullptr;
		}

		std::unique_ptr<Board> board = std::make_unique<Board>();
		std::unique_ptr<PiecePool> pool = std::make_unique<PiecePool>();
		// No factors: every candidate scores 0 and the draws decide.
		Behaviour plain;
		ChessSet types;
		// By type index, then by side.
		std::vector<std::array<TypeSettings, 2>> typeSettings;
		// The placements' starting energies.
		Random placing{1};
		Random turnDraws{2};
	};

	enum class Target { Empty, Enemy, Own, OffBoard };

	struct CandidateCase {
		const char *name;
		List list;
		Target target;
		bool candidate;
	};

	const CandidateCase candidateCases[] = {
		{"m onto empty", List::Move, Target::Empty, true},
		{"m onto enemy", List::Move, Target::Enemy, false},
		{"m onto own", List::Move, Target::Own, false},
		{"m off the board", List::Move, Target::OffBoard, false},
		{"a onto empty", List::Attack, Target::Empty, false},
		{"a onto enemy", List::Attack, Target::Enemy, true},
		{"a onto own", List::Attack, Target::Own, false},
		{"a off the board", List::Attack, Target::OffBoard, false},
		{"ma onto empty", List::MoveAttack, Target::Empty, true},
		{"ma onto enemy", List::MoveAttack, Target::Enemy, true},
		{"ma onto own", List::MoveAttack, Target::Own, false},
		{"ma off the board", List::MoveAttack, Target::OffBoard, false},
	};
}

// One offset, one target cell: whether it is a candidate, where the mover ends
// and how many draws the turn took (one per candidate, one more for a
// capture's block test).
TEST_F(PieceAITest, OffsetListsDecideWhichCellsAreCandidates)
{
	for(const CandidateCase &test : candidateCases)
	{
		SCOPED_TRACE(test.name);
		startOver();

		PieceType &mover = newType();
		addOffset(mover, test.list, 1, 0);
		PieceType &still = newType();
		int32_t x = test.target == Target::OffBoard ? Board::width - 1 : 50;
		int32_t y = 60;
		int32_t slot = put(mover, Side::White, x, y);
		int32_t other = -1;
		if(test.target == Target::Enemy)
			other = put(still, Side::Black, x + 1, y);
		else if(test.target == Target::Own)
			other = put(still, Side::White, x + 1, y);

		std::vector<int> draws = test::drawsFrom(11, 8);
		Random random(11);
		turn(slot, random);

		const Piece &piece = pool->record(slot);
		if(test.candidate)
		{
			ASSERT_EQ(pool->scratch().size(), 1u);
			EXPECT_EQ(pool->scratch()[0].x, x + 1);
			EXPECT_EQ(pool->scratch()[0].y, y);
			EXPECT_EQ(pool->scratch()[0].tieBreak, draws[0]);
			EXPECT_EQ(piece.x, x + 1);
			EXPECT_EQ(occupantAt(x + 1, y), slot);
			EXPECT_EQ(occupantAt(x, y), -1);
			bool capture = test.target == Target::Enemy;
			EXPECT_EQ(test::drawsTaken(draws, random), capture ? 2 : 1);
			if(capture)
			{
				EXPECT_TRUE(pool->record(other).dead);
			}
		}
		else
		{
			EXPECT_TRUE(pool->scratch().empty());
			EXPECT_EQ(piece.x, x);
			EXPECT_EQ(occupantAt(x, y), slot);
			EXPECT_EQ(test::drawsTaken(draws, random), 0);
			if(other >= 0)
			{
				EXPECT_FALSE(pool->record(other).dead);
				EXPECT_EQ(occupantAt(x + 1, y), other);
			}
		}
	}
}

// The example a behaviour author starts from: two candidates, one of them a
// capture, with the cover on each cell made by real pieces.
TEST_F(PieceAITest, ScoresTheWorkedExampleAndTakesTheBetterCell)
{
	Behaviour behaviour;
	addFactor(behaviour, FactorKind::EnemyCover, -4);
	addFactor(behaviour, FactorKind::FriendCover, 2);
	addFactor(behaviour, FactorKind::EnemyValue, 3);
	addFactor(behaviour, FactorKind::DestinationDistance, -1);

	// The mover reaches both cells itself; its own share must not count.
	PieceType &knight = newType(3, &behaviour);
	addOffset(knight, List::MoveAttack, 1, 2);
	addOffset(knight, List::MoveAttack, 2, 1);
	// White cover: (101, 52) once, (102, 51) three times.
	PieceType &whiteTower = newType();
	addOffset(whiteTower, List::Attack, 11, 12);
	addOffset(whiteTower, List::Attack, 12, 11);
	addOffset(whiteTower, List::Attack, 12, 11);
	addOffset(whiteTower, List::Attack, 12, 11);
	// Black cover: (101, 52) twice.
	PieceType &blackTower = newType();
	addOffset(blackTower, List::Attack, 21, -28);
	addOffset(blackTower, List::Attack, 21, -28);
	PieceType &victimType = newType(1);

	int32_t slot = put(knight, Side::White, 100, 50);
	put(whiteTower, Side::White, 90, 40);
	put(blackTower, Side::Black, 80, 80);
	int32_t victim = put(victimType, Side::Black, 102, 51);
	ASSERT_EQ(whiteCoverAt(101, 52), 2);
	ASSERT_EQ(whiteCoverAt(102, 51), 4);

	turn(slot);

	const MoveCandidate *empty = candidateAt(101, 52);
	const MoveCandidate *capture = candidateAt(102, 51);
	ASSERT_NE(empty, nullptr);
	ASSERT_NE(capture, nullptr);
	EXPECT_EQ(empty->score, -6);
	EXPECT_EQ(capture->score, 9);
	EXPECT_TRUE(pool->record(victim).dead);
	EXPECT_EQ(pool->record(slot).x, 102);
	EXPECT_EQ(pool->record(slot).y, 51);
	EXPECT_EQ(occupantAt(102, 51), slot);
	EXPECT_EQ(occupantAt(100, 50), -1);
}

// Every factor alone, on an empty cell and on a capture: enemy_value counts
// only on captures, own_value moves both alike.
TEST_F(PieceAITest, EachFactorScoresItsOwnValue)
{
	struct Case {
		FactorKind kind;
		int32_t emptyScore;
		int32_t captureScore;
	};
	// Empty cell (61, 60): Black cover 2, White cover 1. Capture cell
	// (59, 60): a Black piece worth 7, Black cover 0, White cover 3. The
	// mover is worth 5; its destination spans columns 50 to 55 of row 60.
	const Case cases[] = {
		{FactorKind::EnemyCover, 2 * 10, 0},
		{FactorKind::EnemyValue, 0, 7 * 10},
		{FactorKind::FriendCover, 1 * 10, 3 * 10},
		{FactorKind::OwnValue, 5 * 10, 5 * 10},
		{FactorKind::DestinationDistance, 6 * 10, 4 * 10},
	};
	for(const Case &test : cases)
	{
		SCOPED_TRACE(factorKey(test.kind));
		startOver();
		Behaviour behaviour;
		addFactor(behaviour, test.kind, 10);

		PieceType &mover = newType(5, &behaviour);
		addOffset(mover, List::MoveAttack, 1, 0);
		addOffset(mover, List::MoveAttack, -1, 0);
		PieceType &blackCoverer = newType();
		addOffset(blackCoverer, List::Attack, 0, 1);
		addOffset(blackCoverer, List::Attack, 0, 1);
		PieceType &whiteCovererOnce = newType();
		addOffset(whiteCovererOnce, List::Attack, 0, -1);
		PieceType &whiteCovererThrice = newType();
		for(int i = 0; i < 3; ++i)
			addOffset(whiteCovererThrice, List::Attack, 2, -1);
		PieceType &victimType = newType(7);

		int32_t slot = put(mover, Side::White, 60, 60);
		pool->record(slot).destination = CellRect{50, 60, 5, 0};
		put(blackCoverer, Side::Black, 61, 59);
		put(whiteCovererOnce, Side::White, 61, 61);
		put(whiteCovererThrice, Side::White, 57, 61);
		put(victimType, Side::Black, 59, 60);
		// The mover's own reach is still in the counts before its turn.
		ASSERT_EQ(blackCoverAt(61, 60), 2);
		ASSERT_EQ(whiteCoverAt(61, 60), 1 + 1);
		ASSERT_EQ(whiteCoverAt(59, 60), 3 + 1);
		ASSERT_EQ(blackCoverAt(59, 60), 0);

		turn(slot);
		const MoveCandidate *empty = candidateAt(61, 60);
		const MoveCandidate *capture = candidateAt(59, 60);
		ASSERT_NE(empty, nullptr);
		ASSERT_NE(capture, nullptr);
		EXPECT_EQ(empty->score, test.emptyScore);
		EXPECT_EQ(capture->score, test.captureScore);
	}
}

// With equal scores the greater draw wins; over a few seeds both cells must
// win at least once, so the choice really follows the draws.
TEST_F(PieceAITest, EqualScoresAreDecidedByTheTieBreakDraw)
{
	PieceType &mover = newType();
	addOffset(mover, List::Move, 1, 0);
	addOffset(mover, List::Move, -1, 0);
	int wonRight = 0;
	int wonLeft = 0;
	for(unsigned seed = 1; seed <= 12; ++seed)
	{
		board = std::make_unique<Board>();
		pool = std::make_unique<PiecePool>();
		int32_t slot = put(mover, Side::Black, 30, 30);
		std::vector<int> draws = test::drawsFrom(seed, 2);
		Random random(seed);
		turn(slot, random);

		ASSERT_EQ(pool->scratch().size(), 2u);
		EXPECT_EQ(pool->scratch()[0].tieBreak, draws[0]);
		EXPECT_EQ(pool->scratch()[1].tieBreak, draws[1]);
		int32_t expectedX = draws[0] > draws[1] ? 31 : 29;
		EXPECT_EQ(pool->record(slot).x, expectedX) << "seed " << seed;
		++(expectedX == 31 ? wonRight : wonLeft);
	}
	EXPECT_GT(wonRight, 0);
	EXPECT_GT(wonLeft, 0);
}

// Candidates come from "ma", then "m", then "a", each in list order, one draw
// each; a capture adds the block draw after them.
TEST_F(PieceAITest, DrawsFollowTheOrderOfTheOffsetLists)
{
	PieceType &mover = newType();
	addOffset(mover, List::Attack, 0, 3);
	addOffset(mover, List::Move, 0, 2);
	addOffset(mover, List::MoveAttack, 0, 1);
	addOffset(mover, List::Move, 0, -2);
	addOffset(mover, List::MoveAttack, 0, -1);
	PieceType &victimType = newType();
	for(unsigned seed = 1; seed <= 6; ++seed)
	{
		board = std::make_unique<Board>();
		pool = std::make_unique<PiecePool>();
		int32_t slot = put(mover, Side::White, 20, 20);
		int32_t victim = put(victimType, Side::Black, 20, 23);
		std::vector<int> draws = test::drawsFrom(seed, 10);
		Random random(seed);
		turn(slot, random);

		const int32_t expectedY[] = {21, 19, 22, 18, 23};
		ASSERT_EQ(pool->scratch().size(), 5u);
		int best = 0;
		for(int i = 0; i < 5; ++i)
		{
			EXPECT_EQ(pool->scratch()[i].y, expectedY[i]);
			EXPECT_EQ(pool->scratch()[i].tieBreak, draws[i]);
			if(draws[i] > draws[best])
				best = i;
		}
		EXPECT_EQ(pool->record(slot).y, expectedY[best]) << "seed " << seed;
		bool captured = expectedY[best] == 23;
		EXPECT_EQ(pool->record(victim).dead, captured);
		EXPECT_EQ(test::drawsTaken(draws, random), captured ? 6 : 5);
	}
}

// A capture against a block chance of 100 always fails: nothing moves, the
// victim keeps its cell and cover, and the block draw is still taken.
TEST_F(PieceAITest, BlockChanceOfAHundredTurnsEveryCaptureBack)
{
	PieceType &attacker = newType();
	addOffset(attacker, List::Attack, 1, 1);
	PieceType &victimType = newType();
	addOffset(victimType, List::Attack, 1, 0);
	setBlockChance(victimType, Side::White, 100);

	int32_t slot = put(attacker, Side::Black, 10, 10);
	int32_t victim = put(victimType, Side::White, 11, 11);
	std::vector<int> draws = test::drawsFrom(5, 4);
	Random random(5);
	turn(slot, random);

	EXPECT_FALSE(pool->record(victim).dead);
	EXPECT_EQ(occupantAt(11, 11), victim);
	EXPECT_EQ(whiteCoverAt(12, 11), 1);
	EXPECT_EQ(pool->record(slot).x, 10);
	EXPECT_EQ(pool->record(slot).y, 10);
	EXPECT_EQ(occupantAt(10, 10), slot);
	EXPECT_EQ(blackCoverAt(11, 11), 1);
	EXPECT_EQ(test::drawsTaken(draws, random), 2);
}

// A capture against a block chance of 0 always succeeds, and the victim's
// slot waits at the back of the free queue.
TEST_F(PieceAITest, BlockChanceOfZeroLetsEveryCaptureThrough)
{
	PieceType &attacker = newType();
	addOffset(attacker, List::MoveAttack, 1, 1);
	PieceType &victimType = newType();
	addOffset(victimType, List::Attack, 1, 0);
	addOffset(victimType, List::MoveAttack, 0, 1);

	int32_t slot = put(attacker, Side::Black, 10, 10);
	int32_t victim = put(victimType, Side::White, 11, 11);
	std::vector<int> draws = test::drawsFrom(5, 4);
	Random random(5);
	turn(slot, random);

	const Piece &dead = pool->record(victim);
	EXPECT_TRUE(dead.dead);
	EXPECT_EQ(dead.x, 11);
	EXPECT_EQ(dead.y, 11);
	EXPECT_EQ(whiteCoverAt(12, 11), 0);
	EXPECT_EQ(whiteCoverAt(11, 12), 0);
	ASSERT_FALSE(pool->freeQueue().empty());
	EXPECT_EQ(pool->freeQueue().back(), victim);
	EXPECT_EQ(pool->record(slot).x, 11);
	EXPECT_EQ(pool->record(slot).y, 11);
	EXPECT_EQ(occupantAt(11, 11), slot);
	EXPECT_EQ(occupantAt(10, 10), -1);
	EXPECT_EQ(blackCoverAt(12, 12), 1);
	EXPECT_EQ(blackCoverAt(11, 11), 0);
	EXPECT_EQ(test::drawsTaken(draws, random), 2);
}

// A (0, 0) move lets a piece stay. It weighs its own cell without its own
// cover there: a friend's single cover scores 10, not 20.
TEST_F(PieceAITest, StayingPutScoresWithoutTheMoversOwnCover)
{
	Behaviour likesFriends;
	addFactor(likesFriends, FactorKind::FriendCover, 10);
	PieceType &mover = newType(1, &likesFriends);
	addOffset(mover, List::Move, 0, 0);
	addOffset(mover, List::Move, 1, 0);
	addOffset(mover, List::Attack, 0, 0);
	PieceType &friendType = newType();
	addOffset(friendType, List::Attack, 0, 2);

	int32_t slot = put(mover, Side::White, 40, 40);
	put(friendType, Side::White, 40, 38);
	ASSERT_EQ(whiteCoverAt(40, 40), 2);
	turn(slot);

	const MoveCandidate *stay = candidateAt(40, 40);
	const MoveCandidate *step = candidateAt(41, 40);
	ASSERT_NE(stay, nullptr);
	ASSERT_NE(step, nullptr);
	EXPECT_EQ(stay->score, 10);
	EXPECT_EQ(step->score, 0);
	EXPECT_EQ(pool->record(slot).x, 40);
	EXPECT_EQ(occupantAt(40, 40), slot);
	EXPECT_EQ(whiteCoverAt(40, 40), 2);
}

// Pieces of one type score with their own side's behaviour for it: here White's
// heads for the destination column and Black's away from it.
TEST_F(PieceAITest, EachSideScoresWithItsOwnBehaviourForTheType)
{
	Behaviour toward;
	addFactor(toward, FactorKind::DestinationDistance, -1);
	Behaviour away;
	addFactor(away, FactorKind::DestinationDistance, 1);
	PieceType &mover = newType();
	addOffset(mover, List::Move, 1, 0);
	addOffset(mover, List::Move, -1, 0);
	setBehaviour(mover, Side::White, toward);
	setBehaviour(mover, Side::Black, away);

	int32_t white = put(mover, Side::White, 100, 50);
	int32_t black = put(mover, Side::Black, 100, 60);
	pool->record(white).destination = CellRect{399, 0, 0, 279};
	pool->record(black).destination = CellRect{399, 0, 0, 279};
	turn(white);
	turn(black);

	EXPECT_EQ(pool->record(white).x, 101);
	EXPECT_EQ(pool->record(black).x, 99);
}

// Nowhere to go: the piece stays and the board is exactly as it was.
TEST_F(PieceAITest, APieceWithNowhereToGoLeavesTheBoardAsItWas)
{
	PieceType &mover = newType();
	addOffset(mover, List::MoveAttack, -1, 0);
	addOffset(mover, List::Move, 0, -1);
	addOffset(mover, List::Attack, -2, -2);
	addOffset(mover, List::MoveAttack, 1, 0);
	addOffset(mover, List::Attack, 0, 1);
	addOffset(mover, List::Attack, 1, 1);
	PieceType &friendType = newType();
	addOffset(friendType, List::Attack, 1, 1);

	int32_t slot = put(mover, Side::Black, 0, 0);
	put(friendType, Side::Black, 1, 0);
	put(friendType, Side::Black, 0, 1);
	std::vector<int32_t> occupant(board->occupants(), board->occupants() + Board::cellCount);
	std::vector<int32_t> blackCover(board->coverOf(Side::Black), board->coverOf(Side::Black) + Board::cellCount);
	std::vector<int32_t> whiteCover(board->coverOf(Side::White), board->coverOf(Side::White) + Board::cellCount);
	std::vector<uint8_t> coverSides(board->coverSideGrid(), board->coverSideGrid() + Board::cellCount);

	std::vector<int> draws = test::drawsFrom(3, 4);
	Random random(3);
	turn(slot, random);

	EXPECT_TRUE(pool->scratch().empty());
	EXPECT_EQ(test::drawsTaken(draws, random), 0);
	EXPECT_EQ(pool->record(slot).x, 0);
	EXPECT_EQ(pool->record(slot).y, 0);
	EXPECT_TRUE(std::equal(occupant.begin(), occupant.end(), board->occupants()));
	EXPECT_TRUE(std::equal(blackCover.begin(), blackCover.end(), board->coverOf(Side::Black)));
	EXPECT_TRUE(std::equal(whiteCover.begin(), whiteCover.end(), board->coverOf(Side::White)));
	EXPECT_TRUE(std::equal(coverSides.begin(), coverSides.end(), board->coverSideGrid()));
}

TEST_F(PieceAITest, OffsetsAtTheEndsOfTheNumberRangeFallOffTheBoard)
{
	// A data file may hold any 32-bit offset; far ones must simply miss the
	// board, whichever corner the piece stands in.
	const int32_t most = std::numeric_limits<int32_t>::max();
	const int32_t least = std::numeric_limits<int32_t>::min();
	PieceType &mover = newType();
	for(List list : {List::MoveAttack, List::Move, List::Attack})
	{
		addOffset(mover, list, most, 0);
		addOffset(mover, list, 0, least);
		addOffset(mover, list, least, most);
	}
	for(int32_t corner : {0, 1})
	{
		int32_t slot = put(mover, Side::White, corner * 399, corner * 279);
		std::vector<int32_t> whiteCover(board->coverOf(Side::White), board->coverOf(Side::White) + Board::cellCount);
		turn(slot);
		EXPECT_TRUE(pool->scratch().empty());
		EXPECT_EQ(pool->record(slot).x, corner * 399);
		EXPECT_TRUE(std::equal(whiteCover.begin(), whiteCover.end(), board->coverOf(Side::White)));
	}
}

TEST(DestinationDistance, CountsCellsOutsideTheRectangleAlongEachAxis)
{
	struct Case {
		CellRect destination;
		int32_t x;
		int32_t y;
		int32_t distance;
	};
	const Case cases[] = {
		{{10, 10, 0, 0}, 10, 10, 0},
		{{10, 10, 0, 0}, 13, 8, 5},
		{{10, 10, 0, 0}, 9, 10, 1},
		{{10, 10, 0, 0}, 10, 11, 1},
		// Both edges of the span belong to it.
		{{10, 10, 5, 5}, 15, 15, 0},
		{{10, 10, 5, 5}, 16, 15, 1},
		{{10, 10, 5, 5}, 0, 30, 25},
		// A rectangle of negative width: the larger of the two overhangs.
		{{10, 10, -110, 0}, 5, 10, 105},
		// The whole board by default.
		{CellRect(), 0, 0, 0},
		{CellRect(), 399, 279, 0},
	};
	for(const Case &test : cases)
	{
		Piece piece;
		piece.destination = test.destination;
		EXPECT_EQ(destinationDistance(piece, test.x, test.y), test.distance)
			<< "(" << test.x << ", " << test.y << ") to (" << test.destination.left << ", "
			<< test.destination.top << ", " << test.destination.width << ", "
			<< test.destination.height << ")";
	}
}

// Weights and values far beyond any sensible data file: the sum wraps around
// in 32 bits (the sanitizer build would stop on an overflow).
TEST_F(PieceAITest, HugeWeightsWrapAroundInsteadOfOverflowing)
{
	const int32_t most = std::numeric_limits<int32_t>::max();
	const int32_t least = std::numeric_limits<int32_t>::min();
	Behaviour extreme;
	addFactor(extreme, FactorKind::EnemyCover, most);
	addFactor(extreme, FactorKind::EnemyValue, least);
	addFactor(extreme, FactorKind::FriendCover, most);
	addFactor(extreme, FactorKind::OwnValue, least);
	addFactor(extreme, FactorKind::DestinationDistance, most);
	addFactor(extreme, FactorKind::OwnValue, most);

	PieceType &mover = newType(most, &extreme);
	addOffset(mover, List::MoveAttack, 1, 0);
	addOffset(mover, List::Move, -1, 0);
	PieceType &victimType = newType(least);
	int32_t slot = put(mover, Side::White, 200, 100);
	pool->record(slot).destination = CellRect{least, least, 0, 0};
	put(victimType, Side::Black, 201, 100);
	BoardSetup(*board).setCover(Side::Black, Board::countIndex(201, 100), most);
	// One above the least: the mover's own share comes off while it scores.
	BoardSetup(*board).setCover(Side::White, Board::countIndex(201, 100), least + 1);
	BoardSetup(*board).setCover(Side::Black, Board::countIndex(199, 100), least);

	// The same sum taken modulo 2^32 in 64-bit arithmetic.
	auto wrapped = [](const std::vector<int64_t> &terms)
	{
		uint64_t sum = 0;
		for(int64_t term : terms)
			sum += static_cast<uint64_t>(term);
		return static_cast<int32_t>(static_cast<uint32_t>(sum));
	};
	int32_t captureDistance = destinationDistance(pool->record(slot), 201, 100);
	int32_t emptyDistance = destinationDistance(pool->record(slot), 199, 100);
	int32_t captureScore = wrapped({int64_t(most) * most, int64_t(least) * least, int64_t(most) * least,
		int64_t(least) * most, int64_t(most) * captureDistance, int64_t(most) * most});
	int32_t emptyScore = wrapped({int64_t(most) * least, int64_t(most) * 0,
		int64_t(least) * most, int64_t(most) * emptyDistance, int64_t(most) * most});

	// The empty cell reads the same before the turn as during it.
	EXPECT_EQ(score(extreme, *pool, slot, *board, false, 199, 100), emptyScore);
	turn(slot);
	ASSERT_EQ(pool->scratch().size(), 2u);
	EXPECT_EQ(pool->scratch()[0].score, captureScore);
	EXPECT_EQ(pool->scratch()[1].score, emptyScore);
}
