// The session plays a match over time: who may give orders for which side,
// orders given for a later step applied right after it, the commanders asked
// after each step in a fixed order, the recorder hearing everything, and a
// replay watched through the same advance.

#include "support/TestSupport.h"

#include "commander/Commander.h"
#include "content/DataDigest.h"
#include "match/Match.h"
#include "match/MatchObserver.h"
#include "match/StateHash.h"
#include "session/MatchSession.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayReader.h"
#include "session/ReplayRecorder.h"
#include "session/ScheduledOrders.h"
#include "session/SessionLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {
	// What the session told its listener, in order: "step N" or the order's
	// kind and side at the step it was applied.
	class Journal : public MatchObserver {
	public:
		explicit Journal(const MatchSession &session) : session(session) {}

		void orderGiven(const Order &order) override
		{
			entries.push_back(std::to_string(session.match().steps()) + " order " + std::to_string(int(order.kind))
				+ (order.side == Side::White ? " White" : " Black"));
		}
		void stepMade() override { entries.push_back("step " + std::to_string(session.match().steps())); }

		const MatchSession &session;
		std::vector<std::string> entries;
	};

	class SessionTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here.reset(new test::InDirectory(dir.path()));
		}

		std::unique_ptr<MatchSession> start(uint32_t seed)
		{
			std::string problem;
			std::unique_ptr<Match> match = Match::load(seed, problem);
			EXPECT_TRUE(match) << problem;
			return std::make_unique<MatchSession>(std::move(match));
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
	};

	const CellRect everywhere{0, 0, 401, 281};
}

TEST_F(SessionTest, OnlyThePlayersSideTakesThePlayersOrders)
{
	std::unique_ptr<MatchSession> session = start(3);
	// Nobody holds a side before the player is seated.
	EXPECT_EQ(session->give(Order::select(Side::White, everywhere)), -1);
	session->seatPlayer(Side::White);
	EXPECT_EQ(session->seat(Side::White), MatchSession::Seat::Player);
	EXPECT_EQ(session->seat(Side::Black), MatchSession::Seat::Nobody);
	EXPECT_EQ(session->give(Order::select(Side::White, everywhere)), 0);
	EXPECT_EQ(session->give(Order::select(Side::Black, everywhere)), -1);
	EXPECT_FALSE(session->giveAt(Order::sellPawns(Side::Black), 10));

	// The side switch hands the player the other side, and only that one.
	session->seatPlayer(Side::Black);
	EXPECT_EQ(session->seat(Side::White), MatchSession::Seat::Nobody);
	EXPECT_EQ(session->give(Order::sellPawns(Side::White)), -1);
	EXPECT_EQ(session->give(Order::sellPawns(Side::Black)), 0);

	// A commander's side takes no order of the player's.
	session->seatCommander(Side::White, Strength::Easy);
	EXPECT_EQ(session->seat(Side::White), MatchSession::Seat::Commander);
	EXPECT_EQ(session->give(Order::sellPawns(Side::White)), -1);
}

// An order for a later step waits for it: it applies right after that step is
// made, after the recorder's hash and before the commanders look, and orders
// for one step keep the order they were given in. A step already made takes
// none.
TEST_F(SessionTest, OrdersGivenAheadApplyRightAfterTheirStepInTheOrderGiven)
{
	std::unique_ptr<MatchSession> session = start(5);
	Journal journal(*session);
	session->listen(&journal);
	session->seatPlayer(Side::White);
	session->seatCommander(Side::Black, Strength::Hard);
	const Order sale = Order::sellPawns(Side::White);
	const Order select = Order::select(Side::White, everywhere);
	const Order send = Order::send(Side::White, CellRect{200, 100, 5, 5});
	EXPECT_TRUE(session->giveAt(send, 15));
	EXPECT_TRUE(session->giveAt(select, 2));
	EXPECT_TRUE(session->giveAt(sale, 15));
	EXPECT_TRUE(session->giveAt(sale, 0));
	EXPECT_EQ(session->ordersWaiting(), 3u);
	for(int i = 0; i < 15; ++i)
		session->advance();
	EXPECT_FALSE(session->giveAt(sale, 14));
	EXPECT_EQ(session->ordersWaiting(), 0u);

	const std::vector<std::string> expected = {
		"0 order 6 White",
		"step 1", "step 2", "2 order 0 White", "step 3", "step 4", "step 5", "step 6", "step 7", "step 8",
		"step 9", "step 10", "step 11", "step 12", "step 13", "step 14", "step 15",
		// The player's orders for step 15 in the order given, then Black's
		// commander, which first looks at step 15.
		"15 order 1 White", "15 order 6 White", "15 order 7 Black"};
	EXPECT_EQ(journal.entries, expected);
	session->listen(nullptr);
}

// The session plays the match exactly as the match stepped by hand with its
// commanders asked after each step, White's first.
TEST_F(SessionTest, CommandersPlayAsTheyDoWhenAskedByHand)
{
	for(Strength white : {Strength::None, Strength::Easy, Strength::Hard})
	{
		std::unique_ptr<MatchSession> session = start(8);
		session->seatCommander(Side::White, white);
		session->seatCommander(Side::Black, Strength::Normal);

		std::string problem;
		std::unique_ptr<Match> byHand = Match::load(8, problem);
		Commander whiteHand(*byHand, Side::White, white);
		Commander blackHand(*byHand, Side::Black, Strength::Normal);
		Order order;
		for(int i = 0; i < 4000 && !byHand->over(); ++i)
		{
			byHand->step();
			for(Commander *hand : {&whiteHand, &blackHand})
				if(hand->decide(order))
					byHand->apply(order);
			session->advance();
			ASSERT_EQ(stateHash(session->match()), stateHash(*byHand)) << "step " << byHand->steps();
		}
		EXPECT_EQ(session->match().result(), byHand->result());
	}
}

// The game's opponent plays whichever side the player left, with one hand
// whose pace carries over.
TEST_F(SessionTest, TheOpponentTakesTheSideThePlayerLeaves)
{
	std::unique_ptr<MatchSession> session = start(2);
	Journal journal(*session);
	session->listen(&journal);
	session->seatPlayer(Side::White);
	session->seatOpponent(Strength::Hard);
	EXPECT_EQ(session->seat(Side::Black), MatchSession::Seat::Commander);
	for(int i = 0; i < 300; ++i)
		session->advance();
	session->seatPlayer(Side::Black);
	EXPECT_EQ(session->seat(Side::White), MatchSession::Seat::Commander);
	EXPECT_EQ(session->seat(Side::Black), MatchSession::Seat::Player);
	journal.entries.clear();
	for(int i = 0; i < 300; ++i)
		session->advance();
	int whiteOrders = 0;
	for(const std::string &entry : journal.entries)
	{
		EXPECT_EQ(entry.find("Black"), std::string::npos) << entry;
		whiteOrders += entry.find("White") != std::string::npos;
	}
	EXPECT_GT(whiteOrders, 0);
	ASSERT_TRUE(session->commander(Side::White));
	EXPECT_EQ(session->commander(Side::Black), nullptr);
	session->listen(nullptr);
}

// What the session records, it replays through the same advance with every
// hash matching; a watched match takes no order of the player's.
TEST_F(SessionTest, ARecordedSessionReplaysThroughASession)
{
	std::unique_ptr<MatchSession> session = start(4);
	Journal played(*session);
	session->listen(&played);
	auto text = std::make_unique<std::ostringstream>();
	std::ostringstream *recorded = text.get();
	session->record(std::make_unique<ReplayRecorder>(session->match(), std::move(text), "text", dataDigest()));
	session->seatPlayer(Side::White);
	session->seatOpponent(Strength::Normal);
	session->give(Order::select(Side::White, everywhere));
	session->giveAt(Order::send(Side::White, CellRect{10, 10, 3, 3}), 700);
	for(int i = 0; i < 2500 && session->running(); ++i)
		session->advance();
	const uint64_t lastHash = stateHash(session->match());
	const int32_t lastStep = session->match().steps();
	session->recorder()->finish();
	const std::string replay = recorded->str();
	EXPECT_NE(replay.find("\n700 White order 10 10 3 3\n"), std::string::npos) << replay;

	auto reader = std::make_unique<ReplayReader>(std::make_unique<std::istringstream>(replay), "text");
	ASSERT_TRUE(reader->readHead());
	std::unique_ptr<MatchSession> watched = start(reader->seed());
	Journal replayed(*watched);
	watched->listen(&replayed);
	watched->seatPlayer(Side::White);
	watched->watch(std::move(reader));
	EXPECT_EQ(watched->give(Order::sellPawns(Side::White)), -1);
	while(watched->running())
		watched->advance();
	// Its listener hears the replay's orders and steps as the match's
	// listener heard them: each step before the orders given after it.
	EXPECT_EQ(replayed.entries, played.entries);
	EXPECT_GT(played.entries.size(), static_cast<size_t>(lastStep) + 20);
	watched->listen(nullptr);
	session->listen(nullptr);
	EXPECT_EQ(watched->replay()->state(), ReplayPlayer::State::Finished) << watched->replay()->problem();
	EXPECT_EQ(watched->match().steps(), lastStep);
	EXPECT_EQ(stateHash(watched->match()), lastHash);
	EXPECT_GE(watched->replay()->hashesMatched(), 5);
}

// Orders due at one step apply White's first, then Black's, each side's in
// the order given, whichever side gave first: two machines in lockstep hear
// each other's orders at different moments and must agree.
TEST_F(SessionTest, OrdersOfOneStepApplyWhitesFirst)
{
	std::unique_ptr<MatchSession> session = start(6);
	Journal journal(*session);
	session->listen(&journal);
	session->seatPlayer(Side::Black);
	EXPECT_TRUE(session->giveAt(Order::sellPawns(Side::Black), 3));
	EXPECT_TRUE(session->giveAt(Order::select(Side::Black, everywhere), 3));
	session->seatPlayer(Side::White);
	EXPECT_TRUE(session->giveAt(Order::sellPawns(Side::White), 3));
	for(int i = 0; i < 3; ++i)
		session->advance();
	const std::vector<std::string> expected = {"step 1", "step 2", "step 3", "3 order 6 White", "3 order 6 Black",
		"3 order 0 Black"};
	EXPECT_EQ(journal.entries, expected);
	session->listen(nullptr);
}

// A Remote side takes no order of the player's; its orders come through
// receive(), for steps not made yet, and apply like orders given ahead.
TEST_F(SessionTest, ARemoteSidesOrdersComeOnlyThroughReceive)
{
	std::unique_ptr<MatchSession> session = start(7);
	Journal journal(*session);
	session->listen(&journal);
	session->seatPlayer(Side::White);
	session->seatRemote(Side::Black);
	EXPECT_EQ(session->seat(Side::Black), MatchSession::Seat::Remote);
	EXPECT_EQ(session->give(Order::sellPawns(Side::Black)), -1);
	EXPECT_FALSE(session->receive(Order::sellPawns(Side::White), 2));
	EXPECT_FALSE(session->receive(Order::sellPawns(Side::Black), 0));
	EXPECT_TRUE(session->receive(Order::sellPawns(Side::Black), 2));
	session->advance();
	EXPECT_FALSE(session->receive(Order::sellPawns(Side::Black), 1));
	session->advance();
	const std::vector<std::string> expected = {"step 1", "step 2", "2 order 6 Black"};
	EXPECT_EQ(journal.entries, expected);
	session->listen(nullptr);
}

namespace {
	// A link that lets the match make steps up to a mark and schedules every
	// order a delay ahead, noting the step each was given at.
	class HandLink : public SessionLink {
	public:
		int32_t scheduleOrder(const Order &order) override
		{
			scheduled.push_back(order);
			givenAt.push_back(steps);
			return refuse ? -1 : steps + delay;
		}
		bool mayMake(int32_t step) const override { return step <= allowed; }
		void stepMade(const Match &match) override { steps = match.steps(); }

		int32_t allowed = 0;
		int32_t steps = 0;
		int32_t delay = 2;
		bool refuse = false;
		std::vector<Order> scheduled;
		std::vector<int32_t> givenAt;
	};
}

// Linked, the session makes only the steps the link allows, hands every order
// of this machine to the link and applies it at the link's step; a
// commander is asked again only once its last order has applied, even when
// that takes longer than its pace.
TEST_F(SessionTest, ALinkedSessionStepsAndOrdersAsTheLinkSays)
{
	std::unique_ptr<MatchSession> session = start(9);
	HandLink link;
	Journal journal(*session);
	session->listen(&journal);
	session->link(&link);
	session->seatPlayer(Side::White);
	EXPECT_TRUE(session->held());
	session->advance();
	EXPECT_EQ(session->match().steps(), 0);

	EXPECT_EQ(session->give(Order::sellPawns(Side::White)), 0);
	EXPECT_FALSE(session->giveAt(Order::sellPawns(Side::White), 5));
	link.refuse = true;
	EXPECT_EQ(session->give(Order::select(Side::White, everywhere)), -1);
	link.refuse = false;
	EXPECT_EQ(session->ordersWaiting(), 1u);
	link.allowed = 10;
	while(!session->held())
		session->advance();
	EXPECT_EQ(session->match().steps(), 10);
	EXPECT_NE(std::find(journal.entries.begin(), journal.entries.end(), "2 order 6 White"), journal.entries.end());

	// A hard commander looks every 15 steps; its orders now take 40.
	session->seatCommander(Side::Black, Strength::Hard);
	link.delay = 40;
	link.allowed = 600;
	while(!session->held())
		session->advance();
	std::vector<int32_t> blackGivenAt;
	for(size_t i = 0; i < link.scheduled.size(); ++i)
		if(link.scheduled[i].side == Side::Black)
			blackGivenAt.push_back(link.givenAt[i]);
	ASSERT_GE(blackGivenAt.size(), 5u);
	for(size_t i = 1; i < blackGivenAt.size(); ++i)
		EXPECT_GE(blackGivenAt[i] - blackGivenAt[i - 1], 40) << i;
	session->link(nullptr);
	session->listen(nullptr);
}

namespace {
	// How the session filed its orders before they were kept by step: one
	// list in the order they apply, a new order walked in from the back past
	// those of later steps and, in its own step, past the other side's that
	// go after it. Kept here as the rule the faster filing must follow to
	// the order.
	void fileFromTheBack(std::vector<ScheduledOrders::Scheduled> &list, const Order &order, int32_t step)
	{
		auto at = list.end();
		while(at != list.begin() && (std::prev(at)->step > step
			|| (std::prev(at)->step == step && std::prev(at)->order.side > order.side)))
			--at;
		list.insert(at, ScheduledOrders::Scheduled{step, order});
	}

	std::vector<int32_t> tags(const std::vector<ScheduledOrders::Scheduled> &list)
	{
		std::vector<int32_t> all;
		for(const ScheduledOrders::Scheduled &scheduled : list)
			all.push_back(scheduled.order.cells.left);
		return all;
	}
}

// Orders filed by step apply in exactly the order the walk from the back gave
// them, for orders arriving in any order of steps and sides, after a save's
// list whose orders of one step mix the sides in any order (a save may hold
// that): what applies when is the match, and two machines must agree.
TEST(ScheduledOrdersTest, OrdersApplyInTheOrderTheWalkFromTheBackGave)
{
	std::mt19937 draws(34);
	for(int round = 0; round < 200; ++round)
	{
		SCOPED_TRACE("round " + std::to_string(round));
		std::vector<ScheduledOrders::Scheduled> expected;
		ScheduledOrders filed;
		int32_t tag = 0;
		auto order = [&](int32_t side) {
			return Order::select(side ? Side::Black : Side::White, CellRect{tag++, 0, 1, 1});
		};
		// A saved list: in step order, the sides mixed.
		int32_t step = 1;
		for(int i = static_cast<int>(draws() % 12); i > 0; --i)
		{
			step += static_cast<int32_t>(draws() % 2);
			const ScheduledOrders::Scheduled saved{step, order(static_cast<int32_t>(draws() % 2))};
			expected.push_back(saved);
			filed.append(saved);
		}
		for(int i = static_cast<int>(draws() % 40); i > 0; --i)
		{
			const int32_t at = 1 + static_cast<int32_t>(draws() % 8);
			const Order given = order(static_cast<int32_t>(draws() % 2));
			fileFromTheBack(expected, given, at);
			filed.add(given, at);
		}
		ASSERT_EQ(filed.size(), expected.size());
		EXPECT_EQ(tags(filed.list()), tags(expected));

		// Taken out step by step, they come in the same order.
		std::vector<int32_t> taken;
		for(int32_t by = 0; by <= 14; by += 1 + static_cast<int32_t>(draws() % 3))
			for(const Order &due : filed.takeDueBy(by))
				taken.push_back(due.cells.left);
		for(const Order &due : filed.takeDueBy(14))
			taken.push_back(due.cells.left);
		EXPECT_EQ(taken, tags(expected));
		EXPECT_TRUE(filed.empty());
	}
}

// A session restored from a save whose orders of one step go Black, White,
// Black applies them so, and files the orders given after by the same rule.
TEST_F(SessionTest, ASavesOrdersOfOneStepKeepTheirOrderAndLaterOnesTakeTheirPlaces)
{
	std::unique_ptr<MatchSession> session = start(8);
	MatchSession::State saved = session->state();
	saved.seats = {MatchSession::Seat::Player, MatchSession::Seat::Nobody};
	saved.waiting = {{4, Order::sellPawns(Side::Black)}, {4, Order::select(Side::White, everywhere)},
		{4, Order::select(Side::Black, everywhere)}};
	ASSERT_EQ(session->restore(saved), "");
	Journal journal(*session);
	session->listen(&journal);
	EXPECT_TRUE(session->giveAt(Order::sellPawns(Side::White), 4));
	for(int i = 0; i < 4; ++i)
		session->advance();
	const std::vector<std::string> expected = {"step 1", "step 2", "step 3", "step 4", "4 order 6 Black",
		"4 order 0 White", "4 order 6 White", "4 order 0 Black"};
	EXPECT_EQ(journal.entries, expected);
	session->listen(nullptr);
}
