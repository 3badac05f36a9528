// A network match that goes on from a save, on loopback, on ports the system
// hands out: the host sends its save and the joiner goes on with it on the
// other side, the two recordings one replay from the match's first step; a
// save that does not hold is refused by the joiner with its reason.

#include "support/TestSupport.h"

#include "commander/Commander.h"
#include "content/DataDigest.h"
#include "match/Match.h"
#include "match/StateHash.h"
#include "net/Lockstep.h"
#include "net/NetMatch.h"
#include "net/NetProtocol.h"
#include "net/NetSeat.h"
#include "session/MatchSession.h"
#include "session/SaveFile.h"
#include "session/SaveFormat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {
	using Clock = std::chrono::steady_clock;

	// Runs the step function until it says stop or the seconds run out;
	// false when they ran out.
	bool until(double seconds, const std::function<bool()> &done)
	{
		const Clock::time_point start = Clock::now();
		while(!done())
			if(std::chrono::duration<double>(Clock::now() - start).count() > seconds)
				return false;
		return true;
	}

	class RejoinTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here.reset(new test::InDirectory(dir.path()));
			digest = dataDigest();
		}

		NetSeat::Settings seatSettings(Strength strength, const std::string &record = "")
		{
			NetSeat::Settings settings;
			settings.strength = strength;
			settings.recordFile = record;
			settings.dataDigest = digest;
			return settings;
		}

		// A match of hard against hard played here to the step and saved;
		// its save loaded back.
		LoadedSave savedMatch(uint32_t seed, int32_t steps)
		{
			std::string problem;
			MatchSession session(Match::load(seed, problem));
			session.seatCommander(Side::White, Strength::Hard);
			session.seatCommander(Side::Black, Strength::Hard);
			while(session.match().steps() < steps)
				session.advance();
			EXPECT_TRUE(writeSave(session, "played.velmor-save"));
			LoadedSave loaded = loadSave("played.velmor-save", "Resources");
			EXPECT_TRUE(loaded.session) << loaded.problem;
			return loaded;
		}

		// The host's terms for going on from the save for so many steps,
		// twenty times the playing pace.
		NetMatch::Terms savedTerms(const LoadedSave &saved, int32_t more, Side hostSide = Side::White)
		{
			NetMatch::Terms terms;
			terms.seed = saved.match->seed();
			terms.hostSide = hostSide;
			terms.rate = NetProtocol::playingRate * 20;
			terms.lastStep = saved.match->steps() + more;
			terms.save = SaveFormat::text(*saved.session, saved.view, digest);
			return terms;
		}

		// Turns both seats until both have ended, or the seconds run out.
		bool playBoth(NetSeat &a, NetSeat &b, double seconds)
		{
			bool aGoes = true, bGoes = true;
			return until(seconds, [&] {
				aGoes = a.turn(1);
				bGoes = b.turn(1);
				return !aGoes && !bGoes;
			});
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		test::LogCapture log;
		uint64_t digest = 0;
	};
}

// The host goes on from a save of step 600 on either side; the joiner
// takes the save it is sent and plays the other side, its commander's state
// the saved one. Both end alike, every hash from the save on agrees, and
// both recordings are one replay from step 0 that velmor-sim checks whole.
TEST_F(RejoinTest, AHostedSaveGoesOnForBothAsOneReplay)
{
	for(Side hostSide : {Side::White, Side::Black})
	{
		LoadedSave saved = savedMatch(61, 600);
		const uint64_t savedHash = stateHash(*saved.match);
		const Commander::State joinerHand = *saved.session->state().hands[static_cast<size_t>(otherSide(hostSide))];
		const NetMatch::Terms terms = savedTerms(saved, 600, hostSide);
		std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms,
			seatSettings(Strength::Hard, "host.velmor-replay"), std::move(saved));
		std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", host->match().port(),
			seatSettings(Strength::Hard, "joiner.velmor-replay"));
		ASSERT_TRUE(until(10, [&] {
			host->turn(1);
			joiner->turn(1);
			return joiner->session() != nullptr;
		}));
		// The joiner starts where the save stands, with the saved commander.
		EXPECT_EQ(joiner->match().side(), otherSide(hostSide));
		EXPECT_EQ(joiner->session()->match().steps(), 600);
		EXPECT_EQ(stateHash(joiner->session()->match()), savedHash);
		ASSERT_TRUE(joiner->session()->commander(otherSide(hostSide)));
		EXPECT_EQ(joiner->session()->commander(otherSide(hostSide))->state().nextStep, joinerHand.nextStep);
		EXPECT_EQ(joiner->session()->seat(hostSide), MatchSession::Seat::Remote);

		ASSERT_TRUE(playBoth(*host, *joiner, 60));
		for(NetSeat *seat : {host.get(), joiner.get()})
		{
			EXPECT_EQ(seat->match().state(), NetMatch::State::Finished) << seat->match().notice();
			const Match &match = seat->session()->match();
			EXPECT_EQ(match.steps(), match.over() ? match.steps() : 1200);
			EXPECT_EQ(seat->match().lockstep()->hashesAgreed(), (match.steps() - 600) / 60);
		}
		EXPECT_EQ(stateHash(host->session()->match()), stateHash(joiner->session()->match()));
		const std::string end = std::to_string(host->session()->match().steps());
		host.reset();
		joiner.reset();
		const std::string recorded = test::readFile(dir / "host.velmor-replay");
		EXPECT_EQ(recorded, test::readFile(dir / "joiner.velmor-replay"));
		// The save's history comes first, as the match played it here.
		const std::string save = test::readFile(dir / "played.velmor-save");
		const size_t from = save.find('\n', save.find("\nhistory ") + 1) + 1;
		const std::string history = save.substr(from, save.find("\nhash 600 ") + 1 - from);
		EXPECT_GT(history.size(), 200u);
		EXPECT_NE(recorded.find("\n" + history), std::string::npos) << history;
		const test::ProgramRun run = test::runProgram(dir.path(), "'" + test::binaryDir()
			+ "/tools/velmor-sim' --replay joiner.velmor-replay");
		EXPECT_EQ(run.code, 0) << run.out << run.err;
		EXPECT_NE(run.out.find("hashes matched, step " + end), std::string::npos) << run.out;
		EXPECT_NE(log.entries().find("the match of seed 61 goes on from step 600, this side plays"),
			std::string::npos) << log.entries();
	}
}

// A save that does not hold is refused by the joiner with the loader's own
// reason and a WARNING entry, and nothing starts there; a joiner that cannot
// go on from a save refuses it too.
TEST_F(RejoinTest, TheJoinerRefusesASaveThatDoesNotHold)
{
	LoadedSave saved = savedMatch(62, 120);
	const NetMatch::Terms good = savedTerms(saved, 600);
	NetMatch::Terms damaged = good;
	// A piece moved by one cell: the checksum no longer holds.
	const size_t pieces = damaged.save.find("\npieces ");
	const size_t digit = damaged.save.find_first_of("0123456789", damaged.save.find('\n', pieces + 1) + 3);
	damaged.save[digit] = damaged.save[digit] == '1' ? '2' : '1';
	NetMatch::Terms cut = good;
	cut.save.resize(cut.save.size() / 2);

	const struct {
		const NetMatch::Terms *terms;
		bool canTakeSaves;
		std::string reason;
	} cases[] = {
		{&damaged, true, "Refused the host's saved match: the host's save: the checksum does not match"},
		{&cut, true, "Refused the host's saved match: the host's save: the file is cut short"},
		{&good, false, "Refused the host's saved match: this game goes on with no saved match"},
	};
	for(const auto &each : cases)
	{
		bool started = false;
		std::unique_ptr<MatchSession> hostSession;
		std::unique_ptr<NetMatch> host = NetMatch::host("127.0.0.1", 0, *each.terms, digest,
			[&hostSession](uint32_t seed, Side) {
				std::string problem;
				hostSession.reset(new MatchSession(Match::load(seed, problem)));
				return hostSession.get();
			});
		std::unique_ptr<NetMatch> joiner = NetMatch::join("127.0.0.1", host->port(), digest,
			[&started](uint32_t, Side) { started = true; return nullptr; });
		if(each.canTakeSaves)
			joiner->startSavedWith([&started](LoadedSave, Side) { started = true; return nullptr; });
		ASSERT_TRUE(until(10, [&] {
			host->update(1);
			joiner->update(1);
			return joiner->state() != NetMatch::State::Connecting;
		}));
		EXPECT_EQ(joiner->state(), NetMatch::State::Refused);
		EXPECT_EQ(joiner->notice().compare(0, each.reason.size(), each.reason), 0) << joiner->notice();
		EXPECT_FALSE(started);
		EXPECT_NE(log.entries().find("WARNING: " + joiner->notice()), std::string::npos) << log.entries();
		joiner.reset();
		host.reset();
	}
}
