// Two sessions of one match kept in lockstep, joined by a wire in memory that
// delivers what each side sends when the test says: orders apply at the same
// step on both machines, in the same order; no step is made before the other
// side's orders for it are in; a declaration that overtakes an order waits for
// it; the delay follows the round trip; a pause holds both; a changed draw on
// one side is found at the first hash after it; and what the session does
// with a link.

#include "support/TestSupport.h"

#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "match/Match.h"
#include "match/MatchSetup.h"
#include "match/StateHash.h"
#include "net/Lockstep.h"
#include "net/NetMessage.h"
#include "session/MatchSession.h"
#include "session/ReplayRecorder.h"
#include "session/SaveFile.h"
#include "session/StepPace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
	const CellRect everywhere{0, 0, 401, 281};

	// One machine: its match, its session, recorded to a string, and its
	// lockstep.
	struct Machine {
		Machine(uint32_t seed, Side side, int32_t rate, int32_t lastStep)
		{
			std::string problem;
			std::unique_ptr<Match> loaded = Match::load(seed, problem);
			EXPECT_TRUE(loaded) << problem;
			match = loaded.get();
			session.reset(new MatchSession(std::move(loaded)));
			auto text = std::make_unique<std::ostringstream>();
			recording = text.get();
			session->record(std::make_unique<ReplayRecorder>(*match, std::move(text), "text", dataDigest()));
			session->seatPlayer(side);
			lockstep.reset(new Lockstep(*session, side, rate, lastStep));
		}
		~Machine()
		{
			lockstep.reset();
		}

		// Makes up to that many steps, as far as the lockstep lets it.
		int advance(int most)
		{
			int made = 0;
			while(made < most && session->running() && !session->held())
			{
				session->advance();
				++made;
			}
			return made;
		}

		Match *match = nullptr;
		std::unique_ptr<MatchSession> session;
		std::ostringstream *recording = nullptr;
		std::unique_ptr<Lockstep> lockstep;
	};

	// Two machines and the messages on their way each way. Each message is
	// encoded and decoded on the way, as the network does.
	class LockstepTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here.reset(new test::InDirectory(dir.path()));
		}

		void start(uint32_t seed, int32_t lastStep = 100000, int32_t rate = 60)
		{
			white.reset(new Machine(seed, Side::White, rate, lastStep));
			black.reset(new Machine(seed, Side::Black, rate, lastStep));
			white->lockstep->measuredRoundTrip(0, 0);
			black->lockstep->measuredRoundTrip(0, 0);
		}

		// What each side has to send goes on the wire.
		void send()
		{
			for(auto [from, wire] : {std::pair<Machine *, std::deque<NetMessage> *>{white.get(), &toBlack},
				std::pair<Machine *, std::deque<NetMessage> *>{black.get(), &toWhite}})
			{
				std::vector<NetMessage> reliable, declarations;
				from->lockstep->collect(clock, reliable, declarations);
				for(const NetMessage &message : reliable)
					wire->push_back(message);
				for(const NetMessage &message : declarations)
					wire->push_back(message);
			}
			clock += 40000;
		}

		// Hands the machine everything on its wire; no message may break a
		// rule.
		void deliver(Machine &to, std::deque<NetMessage> &wire)
		{
			while(!wire.empty())
			{
				const std::vector<uint8_t> bytes = wire.front().encode();
				wire.pop_front();
				NetMessage message;
				std::string problem;
				ASSERT_TRUE(NetMessage::decode(bytes.data(), bytes.size(), 1024, message, problem)) << problem;
				EXPECT_EQ(to.lockstep->receive(message), "");
			}
		}

		// Both sides step as far as they may, up to the step, send and hear
		// each other, until both stand there or neither can move.
		void playTo(int32_t step = std::numeric_limits<int32_t>::max())
		{
			for(int i = 0; i < 100000; ++i)
			{
				const int made = white->advance(step - white->match->steps())
					+ black->advance(step - black->match->steps());
				send();
				const bool quiet = toWhite.empty() && toBlack.empty();
				deliver(*white, toWhite);
				deliver(*black, toBlack);
				if((white->match->steps() == step && black->match->steps() == step) || (made == 0 && quiet))
					return;
			}
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		std::unique_ptr<Machine> white;
		std::unique_ptr<Machine> black;
		std::deque<NetMessage> toWhite;
		std::deque<NetMessage> toBlack;
		int64_t clock = 1000000;
	};

	// The lines of a recording that are orders, from the fourth line on.
	std::vector<std::string> orderLines(const std::string &recording)
	{
		std::vector<std::string> orders;
		for(const std::string &line : test::lines(recording))
			if(!line.empty() && line[0] >= '0' && line[0] <= '9')
				orders.push_back(line);
		return orders;
	}
}

// Each side's orders apply a delay after they are given, at the same step on
// both machines; within a step White's come first on both, though each
// machine had its own first.
TEST_F(LockstepTest, OrdersApplyAtTheSameStepAndInTheSameOrderOnBothMachines)
{
	start(11);
	EXPECT_EQ(white->lockstep->delay(), 3);
	playTo(20);
	ASSERT_EQ(white->match->steps(), 20);
	EXPECT_EQ(black->session->give(Order::select(Side::Black, everywhere)), 0);
	EXPECT_EQ(black->session->give(Order::sellPawns(Side::Black)), 0);
	EXPECT_EQ(white->session->give(Order::select(Side::White, CellRect{200, 100, 200, 180})), 0);
	// Neither side takes the other's orders.
	EXPECT_EQ(white->session->give(Order::sellPawns(Side::Black)), -1);
	EXPECT_FALSE(white->session->giveAt(Order::sellPawns(Side::White), 30));
	playTo(200);
	ASSERT_EQ(white->match->steps(), 200);
	ASSERT_EQ(black->match->steps(), 200);
	EXPECT_EQ(stateHash(*white->match), stateHash(*black->match));

	const std::vector<std::string> expected = {"23 White select 200 100 200 180", "23 Black select 0 0 401 281",
		"23 Black sell"};
	EXPECT_EQ(orderLines(white->recording->str()), expected);
	EXPECT_EQ(white->recording->str(), black->recording->str());
	EXPECT_EQ(white->lockstep->hashesAgreed(), 3);
	EXPECT_EQ(black->lockstep->hashesAgreed(), 3);
}

// Neither machine makes a step before it has the other's orders for it, and a
// declaration that arrives before the order it covers waits for that order.
TEST_F(LockstepTest, NoStepBeforeTheOtherSidesOrdersForIt)
{
	start(12);
	// Nothing heard from Black yet: White stands at the start.
	EXPECT_TRUE(white->session->held());
	EXPECT_EQ(white->advance(10), 0);

	EXPECT_EQ(black->session->give(Order::sellPawns(Side::Black)), 0);
	send();
	// Black's order and then its declaration of steps 1 and 2: the
	// declaration overtakes the order.
	ASSERT_EQ(toWhite.size(), 2u);
	ASSERT_EQ(toWhite[0].kind, NetMessage::Kind::Order);
	ASSERT_EQ(toWhite[1].kind, NetMessage::Kind::Done);
	EXPECT_EQ(toWhite[0].step, 3);
	EXPECT_EQ(toWhite[1].step, 2);
	std::deque<NetMessage> declaration{toWhite[1]};
	std::deque<NetMessage> order{toWhite[0]};
	toWhite.clear();
	deliver(*white, declaration);
	EXPECT_EQ(white->lockstep->peerComplete(), 0);
	EXPECT_EQ(white->advance(10), 0);
	deliver(*white, order);
	EXPECT_EQ(white->lockstep->peerComplete(), 2);
	EXPECT_EQ(white->advance(10), 2);
	EXPECT_TRUE(white->session->held());
	// Step 3 waits for a declaration that covers it, and then applies the
	// order right after it.
	send();
	deliver(*black, toBlack);
	EXPECT_EQ(black->advance(1), 1);
	send();
	deliver(*white, toWhite);
	EXPECT_EQ(white->advance(1), 1);
	EXPECT_NE(white->recording->str().find("\n3 Black sell\n"), std::string::npos) << white->recording->str();
}

// The delay covers half a round trip, twice its variance, the wait for a
// declaration and a step, at the match's pace, between 2 steps and a
// second's worth.
TEST_F(LockstepTest, TheDelayFollowsTheRoundTrip)
{
	struct Case {
		uint32_t roundTrip, variance;
		int32_t rate;
		int32_t delay;
	};
	const Case cases[] = {
		{0, 0, 60, 3},
		{1, 1, 60, 4},
		{300, 15, 60, 14},
		{300, 15, 1200, 257},
		{5000, 500, 60, 60},
		{0, 0, 1, 2},
	};
	for(const Case &c : cases)
	{
		start(1, 100000, c.rate);
		white->lockstep->measuredRoundTrip(c.roundTrip, c.variance);
		EXPECT_EQ(white->lockstep->delay(), c.delay) << c.roundTrip << " ms at " << c.rate;
	}
}

// A side gives at most 32 orders for one step: more given at once go to the
// steps after, and the other machine takes them all.
TEST_F(LockstepTest, OrdersBeyondThirtyTwoAStepGoToTheNextStep)
{
	start(13);
	for(int i = 0; i < 40; ++i)
		ASSERT_EQ(white->session->give(Order::select(Side::White, CellRect{i, 0, 1, 1})), 0);
	playTo(30);
	int atThree = 0, atFour = 0;
	for(const std::string &line : orderLines(black->recording->str()))
	{
		atThree += line.compare(0, 2, "3 ") == 0;
		atFour += line.compare(0, 2, "4 ") == 0;
	}
	EXPECT_EQ(atThree, 32);
	EXPECT_EQ(atFour, 8);
	EXPECT_EQ(white->recording->str(), black->recording->str());
}

// Space pauses both machines at the step an order given then would take, and
// either player resumes both.
TEST_F(LockstepTest, APauseHoldsBothMachinesAtItsStepUntilEitherResumes)
{
	start(14);
	playTo(10);
	white->lockstep->togglePause();
	EXPECT_TRUE(white->lockstep->pauseComing());
	// A second press while the pause is on its way does nothing.
	white->lockstep->togglePause();
	playTo();
	EXPECT_EQ(white->match->steps(), 13);
	EXPECT_EQ(black->match->steps(), 13);
	EXPECT_TRUE(white->lockstep->paused());
	EXPECT_TRUE(black->lockstep->paused());
	EXPECT_TRUE(black->session->held());

	black->lockstep->togglePause();
	EXPECT_FALSE(black->lockstep->paused());
	playTo(60);
	EXPECT_EQ(white->match->steps(), 60);
	EXPECT_EQ(black->match->steps(), 60);
	EXPECT_FALSE(white->lockstep->paused());
	EXPECT_EQ(white->recording->str(), black->recording->str());
}

// One draw more on one side changes the match there; the first hash
// exchanged after it differs, and both stop at that step, each writing a
// save of its session as it stood at that step under its own side's name in
// the folder it was given: a save that loads, stands at that step with the
// hash that machine sent, and (on the side whose draws were not changed) is
// what its own orders play from the seed.
TEST_F(LockstepTest, AChangedDrawIsFoundAtTheFirstHashAfterIt)
{
	start(15);
	// White's save goes to a folder of its own, made when missing; Black's
	// to the working folder.
	white->lockstep->keepStateIn("kept/state/");
	// Orders on both sides, so that the saves hold orders applied; White's
	// every step up to the fault, so that some fall due at its very step.
	for(int k = 0; k < 6; ++k)
	{
		playTo(10 + 15 * k);
		ASSERT_EQ(white->session->give(Order::select(Side::White, everywhere)), 0);
		ASSERT_EQ(black->session->give(Order::select(Side::Black, everywhere)), 0);
		ASSERT_EQ(black->session->give(Order::send(Side::Black, CellRect{100 + 20 * k, 60, 4, 4})), 0);
	}
	playTo(100);
	ASSERT_EQ(black->match->steps(), 100);
	MatchSetup(*black->match).generator().next();
	for(int32_t step = 100; step < 120; ++step)
	{
		playTo(step);
		ASSERT_EQ(white->session->give(Order::send(Side::White, CellRect{300 - step, 200, 4, 4})), 0);
	}
	playTo(300);
	for(Machine *machine : {white.get(), black.get()})
	{
		EXPECT_EQ(machine->lockstep->state(), Lockstep::State::OutOfSync);
		EXPECT_EQ(machine->lockstep->outOfSyncStep(), 120);
		EXPECT_EQ(machine->lockstep->hashesAgreed(), 1);
		EXPECT_LE(machine->match->steps(), 120 + machine->lockstep->delay());
		EXPECT_TRUE(machine->session->held());
	}
	EXPECT_EQ(white->lockstep->savedState(), "kept/state/out-of-sync-step-120-white.velmor-save");
	EXPECT_EQ(black->lockstep->savedState(), "out-of-sync-step-120-black.velmor-save");
	EXPECT_EQ(white->lockstep->ownHashAtFault(), black->lockstep->peerHashAtFault());

	const std::string resources = dir / "Resources";
	LoadedSave saves[2] = {loadSave(dir / "kept/state/out-of-sync-step-120-white.velmor-save", resources),
		loadSave(dir / "out-of-sync-step-120-black.velmor-save", resources)};
	Machine *machines[2] = {white.get(), black.get()};
	for(int k = 0; k < 2; ++k)
	{
		ASSERT_TRUE(saves[k].session) << saves[k].problem;
		EXPECT_EQ(saves[k].match->steps(), 120);
		// The save's hash line is checked against its state as it loads:
		// it is the hash this machine sent for the step.
		const std::string text = test::readFile(k == 0 ? dir / "kept/state/out-of-sync-step-120-white.velmor-save"
			: dir / "out-of-sync-step-120-black.velmor-save");
		EXPECT_NE(text.find("\nhash 120 " + Fnv1a::hex(machines[k]->lockstep->ownHashAtFault()) + "\n"),
			std::string::npos);
		// The other machine's side was remote: nobody holds it now.
		EXPECT_EQ(saves[k].session->seat(k == 0 ? Side::Black : Side::White), MatchSession::Seat::Nobody);
		EXPECT_EQ(saves[k].session->seat(k == 0 ? Side::White : Side::Black), MatchSession::Seat::Player);
	}
	EXPECT_NE(white->lockstep->ownHashAtFault(), black->lockstep->ownHashAtFault());
	// White's orders due at step 120 were not applied when the hash was
	// taken: they are in the save, and apply as it loads.
	const std::vector<ReplayRecord> &history = saves[0].session->history();
	EXPECT_TRUE(std::any_of(history.begin(), history.end(), [](const ReplayRecord &record) {
		return record.kind == ReplayRecord::Kind::Order && record.step == 120;
	}));
	// White's draws were never changed: its save is what the orders play.
	// Black's drew once more than its orders explain.
	EXPECT_TRUE(checkSave(saves[0], resources).matches);
	EXPECT_FALSE(checkSave(saves[1], resources).matches);
	// And the saved match plays on.
	saves[0].session->advance();
	EXPECT_EQ(saves[0].match->steps(), 121);
}

// Both machines make the last step, send the end and agree on it.
TEST_F(LockstepTest, BothEndAtTheLastStepAndAgree)
{
	start(16, 150);
	playTo(200);
	EXPECT_EQ(white->match->steps(), 150);
	EXPECT_EQ(black->match->steps(), 150);
	playTo();
	EXPECT_EQ(white->lockstep->state(), Lockstep::State::Finished);
	EXPECT_EQ(black->lockstep->state(), Lockstep::State::Finished);
	// Orders after the end go nowhere.
	EXPECT_EQ(white->session->give(Order::sellPawns(Side::White)), -1);
}

// Linked, the commanders' orders take the link's step too, and a commander
// is asked again only once its last order has applied.
TEST_F(LockstepTest, CommandersPlayInLockstep)
{
	start(17, 1500);
	white->session->seatCommander(Side::White, Strength::Hard);
	black->session->seatCommander(Side::Black, Strength::Hard);
	white->lockstep->measuredRoundTrip(300, 20);
	black->lockstep->measuredRoundTrip(300, 20);
	playTo(1500);
	playTo();
	EXPECT_EQ(white->lockstep->state(), Lockstep::State::Finished);
	EXPECT_EQ(black->lockstep->state(), Lockstep::State::Finished);
	EXPECT_EQ(white->recording->str(), black->recording->str());
	const std::vector<std::string> orders = orderLines(white->recording->str());
	int whites = 0, blacks = 0;
	for(const std::string &line : orders)
	{
		whites += line.find(" White ") != std::string::npos;
		blacks += line.find(" Black ") != std::string::npos;
	}
	EXPECT_GT(whites, 5);
	EXPECT_GT(blacks, 5);
}

namespace {
	int64_t fakeTime = 0;
	int64_t fakeNow()
	{
		return fakeTime;
	}
}

// The pace counts whole steps of playing time, stands still while paused, and
// forgets a backlog beyond what it may catch up.
TEST(StepPaceTest, CountsStepsOfPlayingTime)
{
	fakeTime = 5000000;
	StepPace pace(60, &fakeNow);
	EXPECT_EQ(pace.due(), 0);
	pace.start();
	EXPECT_EQ(pace.due(), 0);
	EXPECT_EQ(pace.untilNext(), 16667);
	fakeTime += 16666;
	EXPECT_EQ(pace.due(), 0);
	fakeTime += 1;
	EXPECT_EQ(pace.due(), 1);
	EXPECT_EQ(pace.untilNext(), 0);
	pace.stepMade();
	EXPECT_EQ(pace.due(), 0);
	fakeTime += 983333;
	EXPECT_EQ(pace.due(), 59);
	pace.pause();
	fakeTime += 5000000;
	EXPECT_EQ(pace.due(), 0);
	pace.resume();
	EXPECT_EQ(pace.due(), 59);
	pace.catchUpAtMost(4);
	EXPECT_EQ(pace.due(), 4);
	for(int i = 0; i < 4; ++i)
		pace.stepMade();
	EXPECT_EQ(pace.due(), 0);
	// An hour on, the count is still exact.
	fakeTime += 3600000000ll;
	EXPECT_EQ(pace.due(), 216000);
}
