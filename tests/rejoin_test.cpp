// A network match that goes on from a save, on loopback, on ports the system
// hands out: the host sends its save and the joiner goes on with it on the
// other side, the two recordings one replay from the match's first step; a
// save that does not hold is refused by the joiner with its reason. A player
// who leaves joins again through a slow, lossy link and the match goes on;
// only the side that left may; and the host's wait for it ends.

#include "support/SeatFixture.h"
#include "support/TestSupport.h"
#include "support/UdpRelay.h"

#include "commander/Commander.h"
#include "content/DataDigest.h"
#include "match/Match.h"
#include "match/StateHash.h"
#include "net/Lockstep.h"
#include "net/NetConnection.h"
#include "net/NetMessage.h"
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
	using test::until;

	class RejoinTest : public test::SeatFixture {
	protected:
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

		// The host's terms for a new match to the last step at twenty times
		// the playing pace, waiting a minute for a player who leaves.
		NetMatch::Terms rejoinTerms(uint32_t seed, int32_t lastStep, Side hostSide = Side::White)
		{
			NetMatch::Terms terms;
			terms.seed = seed;
			terms.hostSide = hostSide;
			terms.lastStep = lastStep;
			terms.rate = NetProtocol::playingRate * 20;
			terms.rejoinSeconds = 60;
			return terms;
		}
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

namespace {
	// The lines of a recording up to and including the first that starts
	// with the text; empty when none does.
	std::string upToLine(const std::string &recording, const std::string &start)
	{
		const size_t at = recording.find("\n" + start);
		if(at == std::string::npos)
			return "";
		return recording.substr(0, recording.find('\n', at + 1) + 1);
	}
}

// The run asked of a rejoin: hard against hard over a link of 150 ms each
// way and one packet in twenty lost; the joiner closes at step 1,500 and
// joins again. A player asking to join again for White, which did not
// leave, is refused with the reason on both sides, and the host waits on.
// The player of Black is sent the match as it stood and both play it to its
// end: every hash after the rejoin agrees, both end alike, both recordings
// are one replay from step 0 that velmor-sim checks whole, and up to the
// break it is the match the first joiner played.
TEST_F(RejoinTest, AJoinerClosedAtStep1500JoinsAgainThroughASlowLossyLink)
{
	const NetMatch::Terms terms = rejoinTerms(73, 3000);
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms,
		seatSettings(Strength::Hard, "white.velmor-replay"));
	test::UdpRelay::Faults faults;
	faults.delayMilliseconds = 150;
	faults.loss = 0.05;
	faults.seed = 11;
	test::UdpRelay relay(host->match().port(), faults);
	auto joinAs = [&](Side side, const std::string &record) {
		NetSeat::Settings settings = seatSettings(Strength::Hard, record);
		settings.asksSide = true;
		settings.side = side;
		// A connection through the lossy link may take a few tries.
		return NetSeat::join("127.0.0.1", relay.port(), settings, 15000);
	};

	std::unique_ptr<NetSeat> first = joinAs(Side::Black, "first-black.velmor-replay");
	ASSERT_TRUE(until(120, [&] {
		host->turn(1);
		first->turn(1);
		return first->session() && first->session()->match().steps() >= 1500;
	}));
	first->leave();
	first.reset();
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		return host->match().awaitingRejoin();
	}));
	EXPECT_EQ(host->match().state(), NetMatch::State::Left);
	EXPECT_EQ(host->match().notice(), "The other player left");
	const int32_t breakStep = host->session()->match().steps();
	EXPECT_GT(breakStep, 1400);

	// White did not leave: refused on both sides, and the wait goes on.
	std::unique_ptr<NetSeat> white = joinAs(Side::White, "");
	ASSERT_TRUE(until(20, [&] {
		host->turn(1);
		white->turn(1);
		return white->match().state() != NetMatch::State::Connecting;
	}));
	EXPECT_EQ(white->match().state(), NetMatch::State::Refused) << white->match().notice() << "\n" << log.entries();
	EXPECT_EQ(white->match().notice(), "The host refused this game: it asked to join again as the side that did "
		"not leave the match");
	EXPECT_FALSE(white->session());
	EXPECT_EQ(host->match().refusal(), "Refused a player: it asked to join again as White, and Black left the match");
	white.reset();
	for(int i = 0; i < 10; ++i)
		host->turn(1);
	EXPECT_TRUE(host->match().awaitingRejoin());
	EXPECT_EQ(host->session()->match().steps(), breakStep);

	std::unique_ptr<NetSeat> black = joinAs(Side::Black, "black.velmor-replay");
	ASSERT_TRUE(playBoth(*host, *black, 180)) << host->match().notice() << " / " << black->match().notice();
	for(NetSeat *seat : {host.get(), black.get()})
	{
		EXPECT_EQ(seat->match().state(), NetMatch::State::Finished) << seat->match().notice();
		const Match &match = seat->session()->match();
		EXPECT_EQ(match.steps(), match.over() ? match.steps() : 3000);
		// Every hash exchanged since the rejoin agreed.
		EXPECT_EQ(seat->match().lockstep()->hashesAgreed(), match.steps() / 60 - breakStep / 60);
	}
	EXPECT_EQ(host->session()->match().result(), black->session()->match().result());
	EXPECT_EQ(stateHash(host->session()->match()), stateHash(black->session()->match()));
	EXPECT_NE(log.entries().find("INFO:    The player of Black joined again: the match goes on from step "
		+ std::to_string(breakStep)), std::string::npos) << log.entries();
	const std::string end = std::to_string(host->session()->match().steps());
	host.reset();
	black.reset();

	const std::string recorded = test::readFile(dir / "white.velmor-replay");
	EXPECT_EQ(recorded, test::readFile(dir / "black.velmor-replay"));
	// Up to its last hash before the break, the first joiner's recording is
	// the one both hold.
	const std::string before = upToLine(test::readFile(dir / "first-black.velmor-replay"), "hash 1200 ");
	ASSERT_FALSE(before.empty());
	EXPECT_EQ(upToLine(recorded, "hash 1200 "), before);
	for(const char *file : {"white.velmor-replay", "black.velmor-replay"})
	{
		const test::ProgramRun run = test::runProgram(dir.path(), "'" + test::binaryDir() + "/tools/velmor-sim' --replay "
			+ file);
		EXPECT_EQ(run.code, 0) << run.out << run.err;
		EXPECT_NE(run.out.find("hashes matched, step " + end), std::string::npos) << run.out;
	}
}

// Either side may be the one that leaves: with the host on White and then
// on Black, the joiner closes at step 600 and starts again with no side asked
// for, as `velmor --join` does. A rejoin asking for the host's own side is
// refused; the plain one is given the side that left, and both play the
// match to its end hash for hash, one replay for both.
TEST_F(RejoinTest, TheJoinerOfEitherSideJoinsAgain)
{
	for(Side hostSide : {Side::White, Side::Black})
	{
		SCOPED_TRACE(sideName(hostSide));
		const Side joinerSide = otherSide(hostSide);
		const NetMatch::Terms terms = rejoinTerms(74, 1500, hostSide);
		std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms,
			seatSettings(Strength::Hard, "host.velmor-replay"));
		auto join = [&](bool asksHostSide, const std::string &record) {
			NetSeat::Settings settings = seatSettings(Strength::Hard, record);
			settings.asksSide = asksHostSide;
			settings.side = hostSide;
			return NetSeat::join("127.0.0.1", host->match().port(), settings);
		};

		std::unique_ptr<NetSeat> first = join(false, "first.velmor-replay");
		ASSERT_TRUE(until(60, [&] {
			host->turn(1);
			first->turn(1);
			return first->session() && first->session()->match().steps() >= 600;
		}));
		EXPECT_EQ(first->match().side(), joinerSide);
		first->leave();
		first.reset();
		ASSERT_TRUE(until(10, [&] {
			host->turn(1);
			return host->match().awaitingRejoin();
		}));
		const int32_t breakStep = host->session()->match().steps();

		std::unique_ptr<NetSeat> wrong = join(true, "");
		ASSERT_TRUE(until(10, [&] {
			host->turn(1);
			wrong->turn(1);
			return wrong->match().state() != NetMatch::State::Connecting;
		}));
		EXPECT_EQ(wrong->match().state(), NetMatch::State::Refused) << wrong->match().notice();
		EXPECT_EQ(host->match().refusal(), std::string("Refused a player: it asked to join again as ")
			+ sideName(hostSide) + ", and " + sideName(joinerSide) + " left the match");
		wrong.reset();

		std::unique_ptr<NetSeat> again = join(false, "again.velmor-replay");
		ASSERT_TRUE(until(10, [&] {
			host->turn(1);
			again->turn(1);
			return again->session() != nullptr;
		}));
		EXPECT_EQ(again->match().side(), joinerSide);
		EXPECT_EQ(again->session()->match().steps(), breakStep);
		EXPECT_EQ(again->session()->seat(hostSide), MatchSession::Seat::Remote);
		ASSERT_TRUE(playBoth(*host, *again, 120)) << host->match().notice() << " / " << again->match().notice();
		for(NetSeat *seat : {host.get(), again.get()})
		{
			EXPECT_EQ(seat->match().state(), NetMatch::State::Finished) << seat->match().notice();
			const Match &match = seat->session()->match();
			EXPECT_EQ(match.steps(), match.over() ? match.steps() : 1500);
			EXPECT_EQ(seat->match().lockstep()->hashesAgreed(), match.steps() / 60 - breakStep / 60);
		}
		EXPECT_EQ(host->session()->match().result(), again->session()->match().result());
		EXPECT_EQ(stateHash(host->session()->match()), stateHash(again->session()->match()));
		EXPECT_NE(log.entries().find(std::string("INFO:    The player of ") + sideName(joinerSide)
			+ " joined again: the match goes on from step " + std::to_string(breakStep)), std::string::npos)
			<< log.entries();
		host.reset();
		again.reset();
		const std::string recorded = test::readFile(dir / "host.velmor-replay");
		EXPECT_EQ(recorded, test::readFile(dir / "again.velmor-replay"));
		const test::ProgramRun run = test::runProgram(dir.path(), "'" + test::binaryDir()
			+ "/tools/velmor-sim' --replay again.velmor-replay");
		EXPECT_EQ(run.code, 0) << run.out << run.err;
	}
}

namespace {
	int64_t fakeTime = 0;
	int64_t fakeNow()
	{
		return fakeTime;
	}
}

// The wait has its end: a player who does not join again within it leaves
// the host's match over, and the host's seat stops. A host with no wait
// stops at once, as it always has.
TEST_F(RejoinTest, TheWaitForARejoinEnds)
{
	for(int32_t wait : {0, 2})
	{
		fakeTime = 1000000;
		NetSeat::Settings settings = seatSettings(Strength::None);
		settings.clock = &fakeNow;
		NetMatch::Terms terms;
		terms.seed = 44;
		terms.lastStep = 1000;
		terms.rejoinSeconds = wait;
		std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms, settings);
		std::string problem;
		std::unique_ptr<NetConnection> quiet = NetConnection::connect("127.0.0.1", host->match().port(), 5000,
			problem);
		NetConnection::Event event;
		ASSERT_TRUE(until(5, [&] { host->turn(1); return quiet->poll(1, event); }));
		quiet->send(NetProtocol::reliableChannel, NetMessage::hello(digest).encode(), true);
		ASSERT_TRUE(until(5, [&] { quiet->poll(1, event); host->turn(1); return host->session() != nullptr; }));
		quiet.reset();
		fakeTime += NetProtocol::silenceMicroseconds;
		EXPECT_EQ(host->turn(1), wait > 0);
		EXPECT_EQ(host->match().state(), NetMatch::State::Left);
		EXPECT_EQ(host->match().awaitingRejoin(), wait > 0);
		if(wait == 0)
			continue;
		EXPECT_NE(log.entries().find("INFO:    Waiting up to 2 seconds for the player of Black to join again on port "),
			std::string::npos) << log.entries();
		fakeTime += 2000000 - 1;
		EXPECT_TRUE(host->turn(1));
		// The last second of the wait, counted down.
		const std::string lastSecond = "Waiting 0:01 more for the player of Black to join again\n";
		EXPECT_EQ(host->match().rejoinStatus().compare(0, lastSecond.size(), lastSecond), 0)
			<< host->match().rejoinStatus();
		fakeTime += 1;
		EXPECT_FALSE(host->turn(1));
		EXPECT_FALSE(host->match().awaitingRejoin());
		EXPECT_NE(log.entries().find("INFO:    The player of Black did not join again within 2 seconds"),
			std::string::npos) << log.entries();
		// And the window says so under its notice.
		EXPECT_EQ(host->match().rejoinStatus(), "The player of Black did not join again within 2 seconds");
	}
}

namespace {
	int64_t sharedTime = 0;
	int64_t sharedNow()
	{
		return sharedTime;
	}
}

// A player whose game crashed and is started again at once shows the token
// it kept and takes its seat back then and there, while its old connection
// has not yet been silent long enough to be found out (the host's clock
// stands still meanwhile): the old connection is let go. A player with no
// token during the match is told the match has its players, on both sides.
// Both then play the match to its end, hash for hash.
TEST_F(RejoinTest, APlayerBackBeforeItsSilenceIsFoundOutTakesItsSeatAtOnce)
{
	sharedTime = 1000000;
	const NetMatch::Terms terms = rejoinTerms(75, 1200);
	NetSeat::Settings hostSettings = seatSettings(Strength::Hard);
	hostSettings.clock = &sharedNow;
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms, hostSettings);
	std::unique_ptr<NetSeat> first = NetSeat::join("127.0.0.1", host->match().port(), hostSettings);
	ASSERT_TRUE(until(60, [&] {
		sharedTime += 1000;
		host->turn(1);
		first->turn(1);
		return first->session() && first->session()->match().steps() >= 300;
	}));
	EXPECT_NE(test::readFile(dir / "rejoin.velmor-token").find("\nhost 127.0.0.1:"
		+ std::to_string(host->match().port()) + "\n"), std::string::npos);

	// A player with no token is turned away with the reason, the match
	// going on.
	NetSeat::Settings stranger = hostSettings;
	stranger.tokenFolder = dir / "elsewhere/";
	std::unique_ptr<NetSeat> third = NetSeat::join("127.0.0.1", host->match().port(), stranger);
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		first->turn(1);
		return !third->turn(1);
	}));
	EXPECT_EQ(third->match().state(), NetMatch::State::Refused);
	EXPECT_EQ(third->match().notice(), "The host refused this game: the match has its players");
	EXPECT_NE(log.entries().find("WARNING: Refused a player: the match has its players"), std::string::npos);
	EXPECT_EQ(host->match().state(), NetMatch::State::Playing);
	third.reset();

	// Gone without a word, and back at once.
	first.reset();
	std::unique_ptr<NetSeat> again = NetSeat::join("127.0.0.1", host->match().port(), hostSettings);
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		again->turn(1);
		return again->session() != nullptr;
	})) << again->match().notice();
	const int32_t breakStep = host->session()->match().steps();
	EXPECT_EQ(again->session()->match().steps(), breakStep);
	EXPECT_EQ(again->match().side(), Side::Black);
	EXPECT_NE(log.entries().find("INFO:    The other player left at step " + std::to_string(breakStep)
		+ ": it came back on a new connection"), std::string::npos) << log.entries();
	EXPECT_EQ(log.entries().find("not heard for"), std::string::npos);

	ASSERT_TRUE(until(120, [&] {
		sharedTime += 1000;
		const bool hostGoes = host->turn(1);
		const bool joinerGoes = again->turn(1);
		return !hostGoes && !joinerGoes;
	})) << host->match().notice() << " / " << again->match().notice();
	for(NetSeat *seat : {host.get(), again.get()})
	{
		EXPECT_EQ(seat->match().state(), NetMatch::State::Finished) << seat->match().notice();
		const Match &match = seat->session()->match();
		EXPECT_EQ(match.steps(), match.over() ? match.steps() : 1200);
		EXPECT_EQ(seat->match().lockstep()->hashesAgreed(), match.steps() / 60 - breakStep / 60);
	}
	EXPECT_EQ(stateHash(host->session()->match()), stateHash(again->session()->match()));
}

// While the host waits, a player with no token, or with another than the one
// the player who left was given, is refused with the reason on both sides,
// and the wait goes on; the token kept takes the seat back. The host's
// window counts the wait down and says how the player joins again, then
// that it is back; the joiner whose link dropped says how to join again.
TEST_F(RejoinTest, OnlyTheTokenOfThePlayerWhoLeftTakesItsSeatBack)
{
	sharedTime = 1000000;
	const NetMatch::Terms terms = rejoinTerms(76, 900);
	NetSeat::Settings settings = seatSettings(Strength::Hard);
	settings.clock = &sharedNow;
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms, settings);
	const std::string address = "127.0.0.1:" + std::to_string(host->match().port());
	std::unique_ptr<NetSeat> first = NetSeat::join("127.0.0.1", host->match().port(), settings);
	ASSERT_TRUE(until(60, [&] {
		sharedTime += 1000;
		host->turn(1);
		first->turn(1);
		return first->session() && first->session()->match().steps() >= 300;
	}));
	const std::string kept = test::readFile(dir / "rejoin.velmor-token");

	// The joiner hears nothing for four seconds: its link dropped.
	ASSERT_TRUE(until(30, [&] {
		sharedTime += 10000;
		return !first->turn(1);
	}));
	EXPECT_EQ(first->match().state(), NetMatch::State::Left);
	EXPECT_EQ(first->match().notice(), "The other player left");
	EXPECT_EQ(first->match().rejoinStatus(), "The host waits up to 60 seconds for Black to join again:\nstart the "
		"game again with --join " + address);
	first.reset();
	ASSERT_TRUE(until(30, [&] {
		host->turn(1);
		if(host->match().awaitingRejoin())
			return true;
		sharedTime += 10000;
		return false;
	}));
	const std::string waiting = "\nwith --join and this machine's address, port " + std::to_string(host->match().port());
	EXPECT_EQ(host->match().rejoinStatus(), "Waiting 1:00 more for the player of Black to join again" + waiting);
	sharedTime += 1500000;
	EXPECT_EQ(host->match().rejoinStatus(), "Waiting 0:59 more for the player of Black to join again" + waiting);

	struct Case {
		const char *name;
		std::string file;
		std::string refused;
		std::string hostRefused;
	};
	const std::string other = "velmor-rejoin-token 1\nhost " + address + "\ntoken 00000000000000aa\n";
	const Case cases[] = {
		{"no token", "", "The host refused this game: it showed no rejoin token, which the player who left was given",
			"Refused a player: it showed no rejoin token, which the player of Black was given"},
		{"another token", other, "The host refused this game: its rejoin token is not the one the player who left "
			"was given", "Refused a player: its rejoin token is not the one the player of Black was given"},
		{"another host's", "velmor-rejoin-token 1\nhost 127.0.0.1:1\n" + kept.substr(kept.find("token ")),
			"The host refused this game: it showed no rejoin token, which the player who left was given",
			"Refused a player: it showed no rejoin token, which the player of Black was given"},
		// A damaged file is warned of and taken for none.
		{"a damaged file", kept.substr(0, kept.size() - 3) + "\n",
			"The host refused this game: it showed no rejoin token, which the player who left was given",
			"Refused a player: it showed no rejoin token, which the player of Black was given"},
	};
	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		NetSeat::Settings stranger = settings;
		stranger.tokenFolder = dir / (std::string(c.name) + "/");
		if(!c.file.empty())
			test::writeFile(stranger.tokenFolder + "rejoin.velmor-token", c.file);
		std::unique_ptr<NetSeat> wrong = NetSeat::join("127.0.0.1", host->match().port(), stranger);
		ASSERT_TRUE(until(10, [&] {
			host->turn(1);
			return !wrong->turn(1);
		}));
		EXPECT_EQ(wrong->match().state(), NetMatch::State::Refused);
		EXPECT_EQ(wrong->match().notice(), c.refused);
		EXPECT_EQ(host->match().refusal(), c.hostRefused);
		EXPECT_NE(log.entries().find("WARNING: " + c.hostRefused), std::string::npos);
		EXPECT_FALSE(wrong->session());
		EXPECT_TRUE(host->match().awaitingRejoin());
	}
	EXPECT_NE(log.entries().find("WARNING: " + dir / "a damaged file/rejoin.velmor-token: no rejoin token of this "
		"game; none is shown"), std::string::npos) << log.entries();

	std::unique_ptr<NetSeat> again = NetSeat::join("127.0.0.1", host->match().port(), settings);
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		again->turn(1);
		return again->session() != nullptr;
	})) << again->match().notice();
	const std::string back = "The player of Black joined again: the match goes on from step "
		+ std::to_string(again->session()->match().steps());
	EXPECT_EQ(host->match().rejoinStatus(), back);
	sharedTime += 5000000;
	EXPECT_EQ(host->match().rejoinStatus(), "");
	ASSERT_TRUE(until(120, [&] {
		sharedTime += 1000;
		const bool hostGoes = host->turn(1);
		const bool joinerGoes = again->turn(1);
		return !hostGoes && !joinerGoes;
	}));
	EXPECT_EQ(host->match().state(), NetMatch::State::Finished) << host->match().notice();
	EXPECT_EQ(stateHash(host->session()->match()), stateHash(again->session()->match()));
}

// A seat that can make no step waits on the network for as long as it is
// let, where it once looked again at once and spun a core: held by a joiner
// that stalls, and waiting for a player to join again.
TEST_F(RejoinTest, ASeatThatCanMakeNoStepWaitsOnTheNetwork)
{
	NetMatch::Terms terms;
	terms.seed = 77;
	terms.lastStep = 100000;
	terms.rejoinSeconds = 60;
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms, seatSettings(Strength::None));
	std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", host->match().port(), seatSettings(Strength::None));
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		joiner->turn(1);
		return host->session() && host->session()->match().steps() >= 10;
	}));
	// The joiner stalls: the host makes the steps it declared, then is held.
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		return host->session()->held();
	}));
	host->turn(50);
	EXPECT_EQ(host->lastNetworkWait(), 50u);

	joiner->leave();
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		return host->match().awaitingRejoin();
	}));
	EXPECT_TRUE(host->turn(50));
	EXPECT_EQ(host->lastNetworkWait(), 50u);
}

// The longest save a host may go on from is the longest a saved match
// message carries to the player, to the byte; one byte more is refused before
// any port opens, with its size and the limit, where it once started the
// match and failed as "The other player left" when a player joined.
TEST_F(RejoinTest, ASaveLongerThanASavedMatchCarriesIsNotHosted)
{
	const size_t longest = NetMessage::longestSave();
	EXPECT_EQ(NetMessage::saved(digest, 1, Side::Black, 60, 100, std::string(longest, 'x')).encode().size(),
		NetProtocol::savedMatchLimit);
	EXPECT_EQ(NetMatch::saveTooLong(longest), "");
	NetMatch::Terms terms;
	terms.save = std::string(longest + 1, 'x');
	bool started = false;
	std::unique_ptr<NetMatch> host = NetMatch::host("127.0.0.1", 0, terms, digest,
		[&started](uint32_t, Side) { started = true; return nullptr; });
	EXPECT_EQ(host->state(), NetMatch::State::Failed);
	const std::string reason = "Cannot host the save: it is " + std::to_string(longest + 1) + " bytes saved, more than "
		"the " + std::to_string(longest) + " a saved match may be sent to a player in";
	EXPECT_EQ(host->notice(), reason);
	EXPECT_EQ(host->port(), 0);
	EXPECT_NE(log.entries().find("WARNING: " + reason), std::string::npos);
	EXPECT_FALSE(started);
}
