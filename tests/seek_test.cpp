// Going back in a watched replay: PageUp 600 steps back, Home to the start,
// from the nearest snapshot the viewer keeps every 600 steps. A match taken
// back and played on stands exactly as the one played straight to the same
// step (its whole state, the hashes matched, the record the graphs are drawn
// from), and a replay watched with jumps back and forth ends as one watched
// straight through. The snapshots stay within their bound, and a replay that
// cannot be read again from an earlier place does not go back.

#include "support/TestSupport.h"

#include "commander/Commander.h"
#include "content/DataDigest.h"
#include "match/Match.h"
#include "match/MatchStats.h"
#include "match/StateHash.h"
#include "screen/ReplayWatch.h"
#include "session/MatchSession.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayReader.h"
#include "session/ReplayRecorder.h"
#include "session/ReplaySnapshots.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
	// A replay watched through a session, as the game watches one, with the
	// record of the match listening as the graphs' record does.
	struct Watched {
		std::unique_ptr<MatchSession> session;
		std::unique_ptr<MatchStats> stats;

		const Match &match() const { return session->match(); }
		const ReplayPlayer &replay() const { return *session->replay(); }
		void playTo(int32_t step)
		{
			while(session->running() && match().steps() < step)
				session->advance();
		}
		void playToEnd() { playTo(std::numeric_limits<int32_t>::max()); }
	};

	// A stream whose place cannot be told or changed, as a pipe's.
	class PipeBuffer : public std::stringbuf {
	public:
		explicit PipeBuffer(const std::string &text) : std::stringbuf(text, std::ios::in) {}

	protected:
		pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { return pos_type(-1); }
		pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(-1); }
	};

	class PipeStream : public std::istream {
	public:
		explicit PipeStream(const std::string &text) : std::istream(nullptr), buffer(text) { rdbuf(&buffer); }

	private:
		PipeBuffer buffer;
	};

	void expectSameRecord(const MatchStats &seen, const MatchStats &straight, const std::string &what)
	{
		ASSERT_EQ(seen.samples().size(), straight.samples().size()) << what;
		for(size_t i = 0; i < seen.samples().size(); ++i)
		{
			const StatsSample &a = seen.samples()[i];
			const StatsSample &b = straight.samples()[i];
			EXPECT_EQ(a.step, b.step) << what;
			for(Side side : {Side::White, Side::Black})
			{
				EXPECT_EQ(a.of(side).liveByType, b.of(side).liveByType) << what << " at step " << a.step;
				EXPECT_EQ(a.of(side).cells, b.of(side).cells) << what << " at step " << a.step;
				EXPECT_EQ(a.of(side).money, b.of(side).money) << what << " at step " << a.step;
				EXPECT_EQ(a.of(side).lost, b.of(side).lost) << what << " at step " << a.step;
				EXPECT_EQ(a.of(side).orders, b.of(side).orders) << what << " at step " << a.step;
			}
		}
	}

	class SeekTest : public ::testing::Test {
	protected:
		// One recording for the whole suite: commanders on both sides give
		// orders all through it, so the board is busy and its record full.
		static void SetUpTestSuite()
		{
			folder.reset(new test::TempDir);
			test::copyShippedResources(folder->path());
			test::InDirectory here(folder->path());
			std::string problem;
			std::unique_ptr<Match> match = Match::load(21, problem);
			ASSERT_TRUE(match) << problem;
			MatchSession session(std::move(match));
			auto out = std::make_unique<std::ostringstream>();
			std::ostringstream *written = out.get();
			session.record(std::make_unique<ReplayRecorder>(session.match(), std::move(out), "text", dataDigest()));
			session.seatCommander(Side::White, Strength::Normal);
			session.seatCommander(Side::Black, Strength::Normal);
			for(int32_t i = 0; i < 4000 && session.running(); ++i)
				session.advance();
			lastStep = session.match().steps();
			session.recorder()->finish();
			recording = written->str();
		}

		static void TearDownTestSuite()
		{
			folder.reset();
		}

		void SetUp() override
		{
			here.reset(new test::InDirectory(folder->path()));
		}

		// The replay watched from step 0; snapshots kept when asked, at most
		// so many.
		Watched watch(const std::string &text, size_t snapshots = ReplaySnapshots::mostKept,
			std::unique_ptr<std::istream> in = nullptr)
		{
			if(!in)
				in.reset(new std::istringstream(text));
			auto reader = std::make_unique<ReplayReader>(std::move(in), "text");
			EXPECT_TRUE(reader->readHead()) << reader->problem();
			std::string problem;
			std::unique_ptr<Match> match = Match::load(reader->seed(), problem);
			EXPECT_TRUE(match) << problem;
			Watched watched;
			watched.session.reset(new MatchSession(std::move(match)));
			watched.stats.reset(new MatchStats(watched.session->match()));
			watched.session->listen(watched.stats.get());
			watched.session->watch(std::move(reader));
			if(snapshots > 0)
				watched.session->keepSnapshots(snapshots);
			return watched;
		}

		// The replay played straight to the step, with no snapshot at all.
		Watched straightTo(const std::string &text, int32_t step)
		{
			Watched watched = watch(text, 0);
			watched.playTo(step);
			return watched;
		}

		// The watched match stands where the straight one does: its whole
		// state, the replay's count of hashes and its state, the record.
		void expectAsStraight(const Watched &seen, const std::string &text, const std::string &what)
		{
			const Watched straight = straightTo(text, seen.match().steps());
			EXPECT_EQ(seen.match().steps(), straight.match().steps()) << what;
			EXPECT_TRUE(seen.match().state() == straight.match().state()) << what;
			EXPECT_EQ(stateHash(seen.match()), stateHash(straight.match())) << what;
			EXPECT_EQ(seen.replay().state(), straight.replay().state()) << what;
			EXPECT_EQ(seen.replay().hashesMatched(), straight.replay().hashesMatched()) << what;
			for(Side side : {Side::White, Side::Black})
				EXPECT_EQ(seen.replay().ordersPlayed(side), straight.replay().ordersPlayed(side)) << what;
			expectSameRecord(*seen.stats, *straight.stats, what);
		}

		static std::unique_ptr<test::TempDir> folder;
		static std::string recording;
		static int32_t lastStep;
		std::unique_ptr<test::InDirectory> here;
	};

	std::unique_ptr<test::TempDir> SeekTest::folder;
	std::string SeekTest::recording;
	int32_t SeekTest::lastStep = 0;
}

TEST_F(SeekTest, TheRecordingIsLongAndBusy)
{
	EXPECT_GE(lastStep, 2400);
	const Watched straight = straightTo(recording, lastStep);
	EXPECT_EQ(straight.replay().state(), ReplayPlayer::State::Finished) << straight.replay().problem();
	EXPECT_GT(straight.replay().ordersPlayed(Side::White), 20);
	EXPECT_GT(straight.replay().ordersPlayed(Side::Black), 20);
}

// Each case: the replay played to a step, then the jumps the player makes;
// where it must stand. PageUp at step 0 changes nothing.
TEST_F(SeekTest, AJumpBackStandsWhereTheReplayPlayedStraightThereStands)
{
	enum class Jump { Back, Start, Forward, ToEnd };
	const struct {
		const char *what;
		int32_t from;
		std::vector<Jump> jumps;
		// -1: 600 before the recording's last step.
		int32_t at;
	} cases[] = {
		{"PageUp from the middle", 1500, {Jump::Back}, 900},
		{"PageUp off a step of no snapshot", 1837, {Jump::Back}, 1237},
		{"PageUp near the start stops at step 0", 250, {Jump::Back}, 0},
		{"PageUp at step 0", 0, {Jump::Back}, 0},
		{"Home from the middle", 1837, {Jump::Start}, 0},
		{"PageDown then PageUp", 1234, {Jump::Forward, Jump::Back}, 1234},
		{"two PageUps", 2000, {Jump::Back, Jump::Back}, 800},
		{"PageUp after the end", 0, {Jump::ToEnd, Jump::Back}, -1},
		{"Home after the end, then PageDown twice", 0, {Jump::ToEnd, Jump::Start, Jump::Forward, Jump::Forward},
			1200},
	};
	for(const auto &c : cases)
	{
		Watched seen = watch(recording);
		ReplayWatch viewer(*seen.session);
		seen.playTo(c.from);
		for(Jump jump : c.jumps)
			switch(jump)
			{
				case Jump::Back:
				{
					const bool past = seen.match().steps() > 0;
					EXPECT_EQ(viewer.jumpBack(), past) << c.what;
					break;
				}
				case Jump::Start:
					EXPECT_TRUE(viewer.jumpToStart()) << c.what;
					break;
				case Jump::Forward:
					viewer.jumpForward();
					break;
				case Jump::ToEnd:
					seen.playToEnd();
					break;
			}
		EXPECT_EQ(seen.match().steps(), c.at < 0 ? lastStep - 600 : c.at) << c.what;
		EXPECT_TRUE(seen.replay().playing()) << c.what << ": " << seen.replay().problem();
		expectAsStraight(seen, recording, c.what);

		// Played on, it ends as the replay watched straight through.
		seen.playToEnd();
		expectAsStraight(seen, recording, std::string(c.what) + ", played to the end");
		EXPECT_EQ(seen.replay().state(), ReplayPlayer::State::Finished) << c.what;
		EXPECT_EQ(seen.match().steps(), lastStep) << c.what;
	}
}

// A replay watched back and forth many times, as a player might, ends with
// every hash matched and the same result as one watched straight through.
TEST_F(SeekTest, BackAndForthToTheEndMatchesEveryHash)
{
	const Watched straight = straightTo(recording, lastStep);
	Watched seen = watch(recording);
	ReplayWatch viewer(*seen.session);
	// Net, each round goes on: a jump back every third, Home once.
	int32_t jumps = 0;
	for( ; jumps < 100 && seen.replay().playing(); ++jumps)
	{
		for(int i = 0; i < 37; ++i)
			viewer.stepFrame();
		viewer.jumpForward();
		if(jumps % 3 == 2)
			viewer.jumpBack();
		if(jumps == 4)
			viewer.jumpToStart();
	}
	EXPECT_GT(jumps, 8);
	EXPECT_EQ(seen.replay().state(), ReplayPlayer::State::Finished) << seen.replay().problem();
	EXPECT_EQ(seen.replay().hashesMatched(), straight.replay().hashesMatched());
	EXPECT_EQ(seen.match().result(), straight.match().result());
	expectAsStraight(seen, recording, "back and forth");
	EXPECT_EQ(viewer.stopped(seen.match()), "End of the replay at step " + std::to_string(lastStep) + ": all "
		+ std::to_string(straight.replay().hashesMatched()) + " hashes matched");
}

// A recording that parts from its match, or breaks, stops there again after a
// jump back, with the same words: the hashes are checked on the way.
TEST_F(SeekTest, AReplayThatStoppedStopsAgainForTheSameReasonAfterAJumpBack)
{
	const size_t hash = recording.find("\nhash 1800 ");
	ASSERT_NE(hash, std::string::npos);
	const size_t value = recording.find(' ', hash + 6) + 1;
	std::string changed = recording;
	changed[value] = changed[value] == '0' ? '1' : '0';
	const size_t lineEnd = recording.find('\n', hash + 1);
	const std::string broken = recording.substr(0, lineEnd + 1) + "1900 White sell sell\n"
		+ recording.substr(lineEnd + 1);
	const struct {
		const char *what;
		std::string text;
		ReplayPlayer::State state;
	} cases[] = {
		{"a hash changed", changed, ReplayPlayer::State::Differs},
		{"a broken line", broken, ReplayPlayer::State::Malformed},
	};
	for(const auto &c : cases)
	{
		const Watched straight = straightTo(c.text, lastStep);
		ASSERT_EQ(straight.replay().state(), c.state) << c.what;
		// Both stop right after the step of the hash.
		const int32_t stopsAt = straight.match().steps();
		EXPECT_EQ(stopsAt, 1800) << c.what;
		Watched seen = watch(c.text);
		ReplayWatch viewer(*seen.session);
		seen.playToEnd();
		EXPECT_EQ(seen.match().steps(), stopsAt) << c.what;
		ASSERT_TRUE(viewer.jumpBack()) << c.what;
		EXPECT_EQ(seen.match().steps(), stopsAt - 600) << c.what;
		EXPECT_TRUE(seen.replay().playing()) << c.what;
		seen.playToEnd();
		EXPECT_EQ(seen.replay().state(), c.state) << c.what;
		EXPECT_EQ(seen.match().steps(), straight.match().steps()) << c.what;
		EXPECT_EQ(seen.replay().differingStep(), straight.replay().differingStep()) << c.what;
		EXPECT_EQ(seen.replay().problem(), straight.replay().problem()) << c.what;
		EXPECT_EQ(seen.replay().hashesMatched(), straight.replay().hashesMatched()) << c.what;
	}
}

// The snapshots are bounded: full, every other one goes and the spacing
// doubles, step 0's staying; a step off the spacing is never kept.
TEST_F(SeekTest, TheSnapshotsThinOutWhenFull)
{
	const struct {
		size_t most;
		int32_t upTo;
		std::vector<int32_t> kept;
		int32_t spacing;
		size_t count;
	} cases[] = {
		{4, 1800, {0, 600, 1200, 1800}, 600, 4},
		{4, 2400, {0, 1200, 2400}, 1200, 3},
		{4, 4200, {0, 1200, 2400, 3600}, 1200, 4},
		{4, 4800, {0, 2400, 4800}, 2400, 3},
		{5, 3000, {0, 1200, 2400}, 1200, 3},
		// A 200,000-step recording keeps one every 600, none dropped.
		{384, 200000, {}, 600, 334},
		{128, 200000, {}, 2400, 84},
	};
	for(const auto &c : cases)
	{
		ReplaySnapshots snapshots(c.most);
		for(int32_t step = 0; step <= c.upTo; step += 60)
			if(snapshots.due(step))
			{
				ReplaySnapshots::Snapshot snapshot;
				snapshot.match.steps = step;
				snapshots.keep(snapshot);
			}
		std::vector<int32_t> steps;
		for(const ReplaySnapshots::Snapshot &kept : snapshots.all())
			steps.push_back(kept.match.steps);
		if(!c.kept.empty())
		{
			EXPECT_EQ(steps, c.kept) << c.most << " up to " << c.upTo;
		}
		EXPECT_EQ(snapshots.size(), c.count) << c.most << " up to " << c.upTo;
		EXPECT_LE(snapshots.size(), c.most);
		EXPECT_EQ(snapshots.spacing(), c.spacing) << c.most << " up to " << c.upTo;
		EXPECT_EQ(snapshots.atOrBefore(c.upTo)->match.steps, steps.back());
		EXPECT_EQ(snapshots.atOrBefore(599)->match.steps, 0);
	}
}

// The memory is bounded as well: past the budget they thin as when full.
TEST_F(SeekTest, TheSnapshotsThinOutPastTheirMemory)
{
	ReplaySnapshots::Snapshot made;
	made.match.pieces.resize(4000);
	const size_t one = ReplaySnapshots::bytesOf(made);
	EXPECT_GT(one, 4000 * sizeof(PieceRecord));
	EXPECT_LT(one, 4000 * sizeof(PieceRecord) + 1024);
	const struct {
		size_t budget;
		int32_t upTo;
		std::vector<int32_t> kept;
		int32_t spacing;
	} cases[] = {
		{4 * one, 1800, {0, 600, 1200, 1800}, 600},
		{4 * one, 2400, {0, 1200, 2400}, 1200},
		{4 * one - 1, 1800, {0, 1200}, 1200},
		// Step 0's and one more, whatever the budget.
		{one / 2, 6000, {0, 4800}, 4800},
	};
	for(const auto &c : cases)
	{
		ReplaySnapshots snapshots(ReplaySnapshots::mostKept, c.budget);
		for(int32_t step = 0; step <= c.upTo; step += 600)
			if(snapshots.due(step))
			{
				made.match.steps = step;
				snapshots.keep(made);
			}
		std::vector<int32_t> steps;
		for(const ReplaySnapshots::Snapshot &kept : snapshots.all())
			steps.push_back(kept.match.steps);
		EXPECT_EQ(steps, c.kept) << c.budget << " up to " << c.upTo;
		EXPECT_EQ(snapshots.spacing(), c.spacing) << c.budget << " up to " << c.upTo;
		EXPECT_EQ(snapshots.bytes(), steps.size() * one);
	}
}

// With room for only a few snapshots the viewer still goes back exactly, from
// further back.
TEST_F(SeekTest, FewSnapshotsStillGoBackExactly)
{
	Watched seen = watch(recording, 3);
	seen.playToEnd();
	const ReplaySnapshots &kept = *seen.session->snapshots();
	EXPECT_LE(kept.size(), 3u);
	EXPECT_GE(kept.spacing(), 1200);
	EXPECT_EQ(kept.all().front().match.steps, 0);
	for(int32_t step : {lastStep - 600, 1300, 100})
	{
		ASSERT_TRUE(seen.session->goBack(step));
		EXPECT_EQ(seen.match().steps(), step);
		expectAsStraight(seen, recording, "back to " + std::to_string(step) + " with 3 snapshots");
	}
	EXPECT_FALSE(seen.session->goBack(100)) << "not before the match's own step";
}

// A replay read from a pipe cannot be read again from an earlier place: it
// keeps no snapshot and does not go back, and plays on as before.
TEST_F(SeekTest, AReplayThatCannotBeReadAgainDoesNotGoBack)
{
	Watched seen = watch(recording, 0, std::unique_ptr<std::istream>(new PipeStream(recording)));
	EXPECT_FALSE(seen.session->keepSnapshots(ReplaySnapshots::mostKept));
	EXPECT_EQ(seen.session->snapshots(), nullptr);
	ReplayWatch viewer(*seen.session);
	seen.playTo(1500);
	EXPECT_FALSE(viewer.jumpBack());
	EXPECT_FALSE(viewer.jumpToStart());
	EXPECT_EQ(seen.match().steps(), 1500);
	seen.playToEnd();
	EXPECT_EQ(seen.replay().state(), ReplayPlayer::State::Finished) << seen.replay().problem();
}

// A session that plays rather than watches keeps no snapshot and never goes
// back.
TEST_F(SeekTest, APlayedMatchDoesNotGoBack)
{
	std::string problem;
	std::unique_ptr<Match> match = Match::load(21, problem);
	ASSERT_TRUE(match) << problem;
	MatchSession session(std::move(match));
	EXPECT_FALSE(session.keepSnapshots(ReplaySnapshots::mostKept));
	for(int i = 0; i < 700; ++i)
		session.advance();
	EXPECT_FALSE(session.goBack(0));
	EXPECT_EQ(session.match().steps(), 700);
}
