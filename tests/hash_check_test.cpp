// The comparison of one match's hashes with another machine's, which a player
// and a watcher share: hashes out of turn refused with their reason, hashed
// steps agreed and forgotten, and every way two ends can meet, with the step
// a difference is found at, both hashes there and the save it leaves.

#include "support/TestSupport.h"

#include "match/Match.h"
#include "match/StateHash.h"
#include "net/HashCheck.h"
#include "session/MatchSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
	class HashCheckTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here.reset(new test::InDirectory(dir.path()));
			freshMatch();
		}

		// The match of seed 31 at its first step.
		void freshMatch()
		{
			std::string problem;
			std::unique_ptr<Match> match = Match::load(31, problem);
			ASSERT_TRUE(match) << problem;
			session.reset(new MatchSession(std::move(match)));
		}

		// Plays on to the step and tells the check of every step made, the
		// last as the end when it ends there.
		void playTo(HashCheck &check, int32_t step, bool ends)
		{
			while(session->match().steps() < step)
			{
				session->advance();
				check.stepMade(*session, ends && session->match().steps() == step);
			}
		}

		uint64_t hashNow() const
		{
			return stateHash(session->match());
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		std::unique_ptr<MatchSession> session;
	};
}

TEST_F(HashCheckTest, RefusesHashesAndEndsOutOfTurn)
{
	HashCheck check;
	EXPECT_EQ(check.hashOutOfTurn(120), "");
	EXPECT_EQ(check.hashOutOfTurn(61), "a hash for step 61, which is no multiple of 60 after step 0");
	EXPECT_EQ(check.hashOutOfTurn(0), "a hash for step 0, which is no multiple of 60 after step 0");
	check.takeHash(120, 7);
	EXPECT_EQ(check.hashOutOfTurn(120), "a hash for step 120, which is no multiple of 60 after step 120");
	EXPECT_EQ(check.hashOutOfTurn(60), "a hash for step 60, which is no multiple of 60 after step 120");
	EXPECT_EQ(check.hashOutOfTurn(180), "");

	EXPECT_EQ(check.endOutOfTurn(500, 600), "");
	EXPECT_EQ(check.endOutOfTurn(601, 600), "an end at step 601, after the last step 600");
	check.takeEnd(HashCheck::Ending{500, 9, MatchResult::Running});
	EXPECT_EQ(check.endOutOfTurn(500, 600), "a second end");
}

// A hashed step is compared once both hashes are in, whichever came first;
// agreed, both are dropped and the kept states with them, and the oldest
// step waiting for the other's hash moves on.
TEST_F(HashCheckTest, HashedStepsAgreeOnceBothAreIn)
{
	HashCheck check;
	playTo(check, 60, false);
	const uint64_t at60 = hashNow();
	EXPECT_EQ(check.compare(60), HashCheck::Verdict::Open);
	EXPECT_EQ(check.oldestUnanswered(), 60);
	playTo(check, 130, false);
	EXPECT_EQ(check.save().kept(), 2u);
	check.takeHash(60, at60);
	EXPECT_EQ(check.compare(60), HashCheck::Verdict::Agreed);
	EXPECT_EQ(check.agreed(), 1);
	EXPECT_EQ(check.save().kept(), 1u);
	EXPECT_EQ(check.oldestUnanswered(), 120);
	// The other's hash of a step this match has not made waits for it.
	check.takeHash(180, 5);
	EXPECT_EQ(check.compare(180), HashCheck::Verdict::Open);
	EXPECT_EQ(check.fault().step, -1);
}

// A hash that differs names the step and both hashes, and the state of that
// step is there for its save.
TEST_F(HashCheckTest, AHashThatDiffersLeavesTheStepsSave)
{
	HashCheck check;
	playTo(check, 60, false);
	const uint64_t at60 = hashNow();
	playTo(check, 100, false);
	check.takeHash(60, at60 ^ 1);
	EXPECT_EQ(check.compare(60), HashCheck::Verdict::Differs);
	EXPECT_EQ(check.fault().step, 60);
	EXPECT_EQ(check.fault().own, at60);
	EXPECT_EQ(check.fault().other, at60 ^ 1);
	EXPECT_EQ(check.agreed(), 0);
	EXPECT_FALSE(check.save().write(60, Side::White, *session).empty());
}

// Every way the other machine's end can meet this one's, this match having
// ended at step 120 or still going at 119 or 120.
TEST_F(HashCheckTest, EndsAgreeOnlyAtOneStepWithOneHashAndResult)
{
	struct Case {
		const char *name;
		int32_t ownStep;
		bool ownEnds;
		int32_t otherStep;
		bool otherHashDiffers;
		MatchResult otherResult;
		HashCheck::Verdict verdict;
		int32_t faultStep;
	};
	const Case cases[] = {
		{"alike", 120, true, 120, false, MatchResult::Running, HashCheck::Verdict::Agreed, -1},
		{"another hash", 120, true, 120, true, MatchResult::Running, HashCheck::Verdict::Differs, 120},
		{"another result", 120, true, 120, false, MatchResult::WhiteWins, HashCheck::Verdict::Differs, 120},
		{"the other ended sooner", 120, true, 60, false, MatchResult::Running, HashCheck::Verdict::Differs, 60},
		{"the other ended here, this match goes on", 120, false, 120, false, MatchResult::Running,
			HashCheck::Verdict::Differs, 120},
		{"the other ended ahead of this match", 119, false, 120, false, MatchResult::Running,
			HashCheck::Verdict::Open, -1},
	};
	for(const Case &each : cases)
	{
		SCOPED_TRACE(each.name);
		freshMatch();
		HashCheck check;
		playTo(check, each.ownStep, each.ownEnds);
		const uint64_t own = hashNow();
		EXPECT_EQ(check.ended(), each.ownEnds);
		// The end's step is hashed too, and agreed before the end is
		// compared: its state stays for the end's save all the same.
		if(each.ownStep == 120)
		{
			check.takeHash(120, own);
			EXPECT_EQ(check.compare(120), HashCheck::Verdict::Agreed);
		}
		const uint64_t otherHash = each.otherStep == each.ownStep ? own ^ (each.otherHashDiffers ? 1 : 0) : 77;
		check.takeEnd(HashCheck::Ending{each.otherStep, otherHash, each.otherResult});
		EXPECT_EQ(check.compareEnds(*session), each.verdict);
		EXPECT_EQ(check.fault().step, each.faultStep);
		if(each.verdict != HashCheck::Verdict::Differs)
			continue;
		EXPECT_EQ(check.fault().other, otherHash);
		EXPECT_EQ(check.fault().own, each.ownEnds || each.ownStep == each.otherStep ? own : 0u);
		if(each.faultStep == each.ownStep)
		{
			EXPECT_FALSE(check.save().write(each.faultStep, Side::Black, *session).empty());
		}
	}
}
