// The commander: it plays its own side alone, at most one order every 15
// steps, the same orders for the same seed, orders that change the match,
// and a match it plays is recorded and replays to the same hashes.
#include "commander/Commander.h"
#include "commander/Strength.h"
#include "content/ChessSet.h"
#include "foundation/Random.h"
#include "match/Match.h"
#include "match/MatchSetup.h"
#include "match/StateHash.h"
#include "session/MatchSession.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayReader.h"
#include "session/ReplayRecorder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
	// One order a commander gave, and the step after which it gave it.
	struct Given {
		int32_t step = 0;
		Order order;

		bool operator==(const Given &other) const { return step == other.step && order == other.order; }
	};

	// The shipped data set in a folder of its own, and matches played on it
	// with commanders the way velmor-sim plays them: after each step, White's
	// commander first.
	class CommanderTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here.reset(new test::InDirectory(dir.path()));
		}

		std::unique_ptr<Match> load(uint32_t seed)
		{
			std::string problem;
			std::unique_ptr<Match> match = Match::load(seed, problem);
			EXPECT_TRUE(match) << problem;
			return match;
		}

		// Plays up to the step with a commander for each side given a
		// strength other than None, through a session as the game and
		// velmor-sim play; observer hears every order and step.
		std::vector<Given> play(Match &match, Strength white, Strength black, int32_t steps,
			MatchObserver *observer = nullptr)
		{
			struct Listener : MatchObserver {
				const Match &match;
				MatchObserver *next;
				std::vector<Given> given;

				Listener(const Match &match, MatchObserver *next) : match(match), next(next) {}
				void orderGiven(const Order &order) override
				{
					given.push_back(Given{match.steps(), order});
					if(next)
						next->orderGiven(order);
				}
				void stepMade() override
				{
					if(next)
						next->stepMade();
				}
			} listener(match, observer);
			MatchSession session(match);
			session.seatCommander(Side::White, white);
			session.seatCommander(Side::Black, black);
			session.listen(&listener);
			while(match.steps() < steps && session.running())
				session.advance();
			return listener.given;
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
	};

	const Strength strengths[] = {Strength::Easy, Strength::Normal, Strength::Hard};
}

TEST(StrengthTest, ReadsTheFourLevelsAndNothingElse)
{
	const struct {
		const char *word;
		bool read;
		Strength strength;
	} cases[] = {
		{"none", true, Strength::None},
		{"easy", true, Strength::Easy},
		{"normal", true, Strength::Normal},
		{"hard", true, Strength::Hard},
		{"Hard", false, Strength::None},
		{"hard ", false, Strength::None},
		{"", false, Strength::None},
		{"expert", false, Strength::None},
	};
	for(const auto &c : cases)
	{
		Strength strength = Strength::None;
		EXPECT_EQ(parseStrength(c.word, strength), c.read) << c.word;
		EXPECT_EQ(strength, c.strength) << c.word;
		if(c.read)
		{
			EXPECT_EQ(strengthName(strength), std::string(c.word));
		}
	}
}

TEST_F(CommanderTest, GivesAtMostOneOrderEveryFifteenStepsAndOnlyForItsSide)
{
	for(Strength white : strengths)
		for(Strength black : {Strength::None, Strength::Hard})
		{
			std::unique_ptr<Match> match = load(3);
			const std::vector<Given> given = play(*match, white, black, 6000);
			int32_t last[2] = {-Commander::pace, -Commander::pace};
			int32_t count[2] = {0, 0};
			for(const Given &g : given)
			{
				const size_t side = static_cast<size_t>(g.order.side);
				EXPECT_GE(g.step - last[side], Commander::pace) << strengthName(white) << " step " << g.step;
				EXPECT_GE(g.step, Commander::pace);
				last[side] = g.step;
				++count[side];
			}
			// A commander that gives nothing passes a pacing check too.
			EXPECT_GE(count[0], 5) << strengthName(white);
			EXPECT_EQ(count[1] > 0, black != Strength::None) << strengthName(white);
		}
}

TEST_F(CommanderTest, LeavesTheOtherSideAsItWas)
{
	// Black plays alone: White's pieces keep their destination, its money
	// and settings stay as the match began.
	for(Strength black : strengths)
	{
		std::unique_ptr<Match> match = load(5);
		std::vector<TypeSettings> before;
		for(const auto &type : match->chessSet())
			before.push_back(match->settings(Side::White, *type));
		const std::vector<Given> given = play(*match, Strength::None, black, 4000);
		ASSERT_FALSE(given.empty());
		for(const Given &g : given)
			EXPECT_EQ(g.order.side, Side::Black);
		EXPECT_EQ(match->money(Side::White), 0);
		for(const auto &type : match->chessSet())
		{
			const TypeSettings &now = match->settings(Side::White, *type);
			const TypeSettings &then = before[static_cast<size_t>(type->index)];
			EXPECT_EQ(now.energyRate, then.energyRate) << type->name;
			EXPECT_EQ(now.behaviour, then.behaviour) << type->name;
			EXPECT_EQ(now.blockChance, then.blockChance) << type->name;
		}
		for(const Piece &piece : match->pieces())
		{
			if(!piece.dead && piece.side == Side::White)
			{
				EXPECT_EQ(piece.destination, CellRect()) << "slot " << piece.slot;
			}
		}
	}
}

TEST_F(CommanderTest, GivesTheSameOrdersForTheSameSeed)
{
	for(Strength strength : strengths)
	{
		std::unique_ptr<Match> first = load(9);
		std::unique_ptr<Match> second = load(9);
		std::unique_ptr<Match> other = load(10);
		const std::vector<Given> a = play(*first, strength, strength, 3000);
		const std::vector<Given> b = play(*second, strength, strength, 3000);
		const std::vector<Given> c = play(*other, strength, strength, 3000);
		EXPECT_TRUE(a == b) << strengthName(strength);
		EXPECT_EQ(stateHash(*first), stateHash(*second)) << strengthName(strength);
		EXPECT_FALSE(a == c) << strengthName(strength);
	}
}

TEST_F(CommanderTest, SellsBuysAndSendsAtEveryStrength)
{
	for(Strength strength : strengths)
	{
		std::unique_ptr<Match> match = load(2);
		const PieceType &pawn = *match->typeNamed("Pawn");
		auto livePawns = [&] {
			int32_t count = 0;
			for(const Piece &piece : match->pieces())
				count += !piece.dead && piece.side == Side::White && piece.type == &pawn;
			return count;
		};
		int32_t pawnsSold = 0;
		// Money saved from sales before: a quick win leaves little time to
		// earn it.
		MatchSetup(*match).setMoney(Side::White, 100);
		Commander hand(*match, Side::White, strength);
		// An opponent of the same strength makes the match last.
		Commander opponent(*match, Side::Black, strength);
		Order order;
		while(match->steps() < 20000 && !match->over())
		{
			match->step();
			if(opponent.decide(order))
				match->apply(order);
			if(!hand.decide(order))
				continue;
			const int32_t pawns = livePawns();
			const int32_t money = match->money(Side::White);
			const int32_t removed = match->apply(order);
			if(order.kind == Order::Kind::SellPawns)
			{
				// Every pawn that left paid 1.
				EXPECT_GT(removed, 0);
				EXPECT_EQ(livePawns(), pawns - removed);
				EXPECT_EQ(match->money(Side::White), money + removed);
				pawnsSold += removed;
			}
		}
		// The money went on speed, and the pieces were sent somewhere.
		EXPECT_LT(match->money(Side::White), 100 + pawnsSold);
		int32_t ratesBought = 0, sent = 0;
		for(const auto &type : match->chessSet())
			ratesBought += match->settings(Side::White, *type).energyRate - type->energyPerTurn;
		for(const Piece &piece : match->pieces())
			sent += !piece.dead && piece.side == Side::White && piece.destination != CellRect();
		EXPECT_GT(pawnsSold, 0) << strengthName(strength);
		EXPECT_GT(ratesBought, 0) << strengthName(strength);
		EXPECT_GT(sent, 0) << strengthName(strength);
	}
}

TEST_F(CommanderTest, TakesTheSideItIsHandedAndGivesOrdersForItFromThen)
{
	std::unique_ptr<Match> match = load(4);
	Commander hand(*match, Side::White, Strength::Normal);
	Order order;
	std::vector<Side> sides;
	while(match->steps() < 3000 && !match->over())
	{
		match->step();
		if(match->steps() == 1500)
			hand.takeSide(Side::Black);
		if(hand.decide(order))
		{
			EXPECT_EQ(order.side, match->steps() < 1500 ? Side::White : Side::Black) << match->steps();
			sides.push_back(order.side);
			match->apply(order);
		}
	}
	EXPECT_EQ(hand.side(), Side::Black);
	EXPECT_EQ(sides.front(), Side::White);
	EXPECT_EQ(sides.back(), Side::Black);
}

TEST_F(CommanderTest, GivesNothingOnceTheMatchIsOverOrWithoutAStrength)
{
	std::unique_ptr<Match> match = load(6);
	play(*match, Strength::Hard, Strength::None, 120000);
	ASSERT_TRUE(match->over());
	Commander late(*match, Side::White, Strength::Hard);
	Order order;
	EXPECT_FALSE(late.decide(order));

	std::unique_ptr<Match> fresh = load(6);
	Commander nobody(*fresh, Side::White, Strength::None);
	for(int i = 0; i < 300; ++i)
	{
		fresh->step();
		EXPECT_FALSE(nobody.decide(order));
	}
}

TEST_F(CommanderTest, AMatchOfTwoCommandersIsRecordedAndReplaysToTheSameHashes)
{
	for(Strength strength : strengths)
	{
		std::unique_ptr<Match> match = load(8);
		auto *text = new std::ostringstream;
		int32_t given = 0;
		std::string recording;
		{
			ReplayRecorder recorder(*match, std::unique_ptr<std::ostream>(text), "text", 1234);
			// Equals, so that both sides are still there when the slower
			// strengths' first attacks come.
			given = static_cast<int32_t>(play(*match, strength, strength, 12000, &recorder).size());
			recorder.finish();
			recording = text->str();
		}
		ASSERT_GT(given, 10);
		EXPECT_NE(recording.find(" White order "), std::string::npos);
		EXPECT_NE(recording.find(" Black order "), std::string::npos);
		// Hard selects by cells, the others by type.
		EXPECT_NE(recording.find(strength == Strength::Hard ? " Black select_own " : " Black select_type "),
			std::string::npos) << strengthName(strength);
		auto reader = std::make_unique<ReplayReader>(std::make_unique<std::istringstream>(recording), "text");
		ASSERT_TRUE(reader->readHead()) << reader->problem();
		std::unique_ptr<Match> again = load(reader->seed());
		ReplayPlayer player(*again, *reader);
		while(player.playing())
			player.advance();
		EXPECT_EQ(player.state(), ReplayPlayer::State::Finished) << strengthName(strength) << ": "
			<< player.problem();
		EXPECT_GE(player.hashesMatched(), 3);
		EXPECT_EQ(again->steps(), match->steps());
		EXPECT_EQ(stateHash(*again), stateHash(*match));
		EXPECT_EQ(again->result(), match->result());
	}
}

// The rules a player reads in the README, with their own numbers: no order
// sooner than 15 steps after the last, the first attack of each strength,
// and a generator of each side's own, seeded by FNV-1a 64 over the match's
// seed and the side (White 0, Black 1) as 32-bit numbers, folded to 32 bits.
TEST_F(CommanderTest, KeepsTheDocumentedPaceFirstAttacksAndSeeds)
{
	const int32_t fifteen = 15;
	const struct {
		Strength strength;
		int32_t firstAttack;
	} cases[] = {{Strength::Easy, 5400}, {Strength::Normal, 1800}, {Strength::Hard, 0}};
	for(const auto &c : cases)
		for(Side side : {Side::White, Side::Black})
		{
			SCOPED_TRACE(strengthName(c.strength) + std::string(side == Side::White ? " White" : " Black"));
			std::unique_ptr<Match> match = load(4);
			const std::vector<Given> given = play(*match, side == Side::White ? c.strength : Strength::None,
				side == Side::Black ? c.strength : Strength::None, 7000);
			ASSERT_GT(given.size(), 20u);
			int32_t firstSend = -1, shortest = 1 << 30;
			for(size_t k = 0; k < given.size(); ++k)
			{
				if(k > 0)
					shortest = std::min(shortest, given[k].step - given[k - 1].step);
				if(firstSend < 0 && given[k].order.kind == Order::Kind::Send)
					firstSend = given[k].step;
			}
			EXPECT_GE(shortest, fifteen);
			EXPECT_GE(given.front().step, fifteen);
			if(c.strength != Strength::Easy)
			{
				// Some look right at the pace: the rule is the pace, no slower.
				EXPECT_EQ(shortest, fifteen);
			}
			EXPECT_GE(firstSend, c.firstAttack);
			EXPECT_LT(firstSend, c.firstAttack + 300);

			// An easy hand waits a draw of its own generator more after each
			// order: 0 to 44 steps, drawn from the documented seed.
			if(c.strength == Strength::Easy)
			{
				uint64_t hash = 0xcbf29ce484222325ull;
				for(int32_t number : {4, side == Side::White ? 0 : 1})
					for(int byte = 0; byte < 4; ++byte)
					{
						hash ^= (static_cast<uint32_t>(number) >> (8 * byte)) & 0xff;
						hash *= 0x100000001b3ull;
					}
				Random own(static_cast<uint32_t>(hash ^ (hash >> 32)));
				int32_t exact = 0;
				for(size_t k = 1; k < given.size(); ++k)
				{
					const int32_t wait = fifteen + own.below(3 * fifteen);
					const int32_t gap = given[k].step - given[k - 1].step;
					EXPECT_GE(gap, wait) << "order " << k;
					exact += gap == wait;
				}
				// A look that finds nothing to do waits a plain pace more.
				EXPECT_GT(exact, static_cast<int32_t>(given.size()) / 2);
			}
		}
}

// Raiders set down by hand near the White king, with White pieces beside it
// and one in the king's own column: normal and hard turn the king to keep
// out of reach, then select the pieces on the raiders' side of the king
// (never the king) and send them at the raiders, before anything else; easy
// does not defend.
TEST_F(CommanderTest, NormalAndHardAnswerAThreatToTheirKing)
{
	for(Strength strength : strengths)
	{
		SCOPED_TRACE(strengthName(strength));
		std::unique_ptr<Match> match = load(5);
		MatchSetup setup(*match);
		const ChessSet &types = match->chessSet();
		auto place = [&](const char *name, Side side, int32_t x, int32_t y) {
			const int32_t slot = setup.placePiece(*match->typeNamed(name), side, x, y);
			// Nobody acts before the orders are given.
			setup.editPiece(slot).energy = -3000;
			return slot;
		};
		setup.editPiece(match->kingSlot(Side::White)).energy = -3000;
		place("Rook", Side::Black, 390, 270);
		place("Knight", Side::Black, 392, 276);
		const int32_t nearQueen = place("Queen", Side::White, 385, 272);
		const int32_t nearRook = place("Rook", Side::White, 386, 278);
		const int32_t kingsColumn = place("Bishop", Side::White, 399, 271);
		const int32_t farKnight = place("Knight", Side::White, 300, 100);

		const std::vector<Given> given = play(*match, strength, Strength::None, 60);
		const PieceType &kingType = *types[Match::kingType];
		const Behaviour *cautious = match->settings(Side::White, kingType).behaviour;
		if(strength == Strength::Easy)
		{
			for(const Given &g : given)
				EXPECT_NE(g.order.kind, Order::Kind::Send) << g.step;
			continue;
		}
		ASSERT_GE(given.size(), 3u);
		// The king's behaviour steps from the default to the one that weighs
		// enemy cover most negatively: one step for the shipped list.
		EXPECT_EQ(given[0], (Given{15, Order::forType(Order::Kind::StepBehaviour, Side::White, "King")}));
		EXPECT_EQ(cautious->name, "Cautious");
		// The raiders' nearest stands 7 columns and 3 rows off: the pieces in
		// the 16 columns left of the king, 16 rows round it, are sent at the
		// cells both raiders span.
		EXPECT_EQ(given[1], (Given{30, Order::selectOwn(Side::White, CellRect{383, 263, 16, 17})}));
		EXPECT_EQ(given[2], (Given{45, Order::send(Side::White, CellRect{390, 270, 3, 7})}));
		for(int32_t slot : {nearQueen, nearRook})
			EXPECT_EQ(match->piece(slot).destination, (CellRect{390, 270, 3, 7})) << slot;
		for(int32_t slot : {kingsColumn, farKnight, match->kingSlot(Side::White)})
			EXPECT_EQ(match->piece(slot).destination, CellRect()) << slot;
	}
}
