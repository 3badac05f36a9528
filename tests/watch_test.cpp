// Watchers of a network match, on loopback, on ports the system hands out: a
// watcher that comes early and one that comes at step 2,000 follow the
// players' match hash for hash to its end; the host takes eight and refuses
// the ninth; a watcher that sends an order is disconnected and the match is
// as it would be without it; a watcher of another data set or version is
// refused as a player is.

#include "support/SeatFixture.h"
#include "support/TestSupport.h"

#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "match/Match.h"
#include "match/MatchSetup.h"
#include "match/StateHash.h"
#include "net/Lockstep.h"
#include "net/NetConnection.h"
#include "net/NetMatch.h"
#include "net/NetMessage.h"
#include "net/NetProtocol.h"
#include "net/NetSeat.h"
#include "net/NetWatch.h"
#include "net/WatchSeat.h"
#include "session/SaveFile.h"
#include "session/SaveFormat.h"
#include "session/MatchSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
	using test::until;

	// The hashed steps after the first and up to the last.
	int32_t hashStepsBetween(int32_t first, int32_t last)
	{
		return last / NetProtocol::hashInterval - first / NetProtocol::hashInterval;
	}

	class WatchTest : public test::SeatFixture {
	protected:
		WatchSeat::Settings watchSettings(uint64_t shown)
		{
			WatchSeat::Settings settings;
			settings.dataDigest = shown;
			return settings;
		}

		// Twenty times the playing pace, to the last step.
		NetMatch::Terms terms(uint32_t seed, int32_t lastStep)
		{
			NetMatch::Terms terms;
			terms.seed = seed;
			terms.rate = NetProtocol::playingRate * 20;
			terms.lastStep = lastStep;
			return terms;
		}

		std::unique_ptr<WatchSeat> watcher(const NetSeat &host)
		{
			return WatchSeat::watch("127.0.0.1", host.match().port(), watchSettings(digest));
		}

		// Turns the players until both are done and the watchers until none
		// watches any more, all in turn as machines of their own would be;
		// then the players leave. False when the seconds ran out first.
		bool playAndWatch(NetSeat &host, NetSeat &joiner, std::vector<WatchSeat *> watchers, double seconds)
		{
			const bool done = until(seconds, [&] {
				bool going = host.turn(1);
				going = joiner.turn(1) || going;
				for(WatchSeat *seat : watchers)
					going = seat->turn(0) || going;
				return !going;
			});
			host.leave();
			joiner.leave();
			return done;
		}

		// A connection that says it watches and is answered: the answer.
		NetMessage rawWatch(std::unique_ptr<NetConnection> &raw, NetSeat &host, const NetMessage &hello)
		{
			std::string problem;
			raw = NetConnection::connect("127.0.0.1", host.match().port(), 5000, problem);
			EXPECT_TRUE(raw) << problem;
			NetMessage answer;
			if(!raw)
				return answer;
			NetConnection::Event event;
			EXPECT_TRUE(until(10, [&] { host.turn(1); return raw->poll(1, event); }));
			EXPECT_EQ(event.kind, NetConnection::Event::Kind::Connected);
			raw->send(NetProtocol::reliableChannel, hello.encode(), true);
			EXPECT_TRUE(until(10, [&] {
				host.turn(1);
				return raw->poll(1, event) && event.kind != NetConnection::Event::Kind::Connected;
			}));
			EXPECT_EQ(event.kind, NetConnection::Event::Kind::Received);
			EXPECT_TRUE(NetMessage::decode(event.data.data(), event.data.size(), NetProtocol::savedMatchLimit, answer,
				problem)) << problem;
			return answer;
		}
	};
}

// One watcher comes before the player, in the player's place, and one at
// step 2,000: both start from the host's match as it stood, agree with the
// host's hash at every hashed step after, and end on the players' end.
TEST_F(WatchTest, WatchersEarlyAndLateFollowThePlayersHashForHash)
{
	const int32_t last = 3000;
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(71, last), seatSettings(Strength::Hard));
	std::unique_ptr<WatchSeat> early = watcher(*host);
	// The early watcher is taken while the host still waits for its player.
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		early->turn(1);
		return host->match().watcherCount() == 1;
	}));
	EXPECT_EQ(host->match().state(), NetMatch::State::Waiting);
	EXPECT_EQ(early->watcher().state(), NetWatch::State::Connecting);

	NetSeat::Settings black = seatSettings(Strength::Hard);
	std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", host->match().port(), black);
	ASSERT_TRUE(until(60, [&] {
		host->turn(1);
		joiner->turn(1);
		early->turn(0);
		return host->session() && host->session()->match().steps() >= 2000;
	}));
	ASSERT_TRUE(early->session());
	EXPECT_EQ(early->session()->match().seed(), 71u);

	std::unique_ptr<WatchSeat> late = watcher(*host);
	int32_t lateStart = -1;
	ASSERT_TRUE(until(60, [&] {
		host->turn(1);
		joiner->turn(1);
		early->turn(0);
		late->turn(0);
		lateStart = late->watcher().firstStep();
		return lateStart >= 0;
	}));
	EXPECT_GE(lateStart, 2000);
	EXPECT_LT(lateStart, last);

	ASSERT_TRUE(playAndWatch(*host, *joiner, {early.get(), late.get()}, 120));
	ASSERT_EQ(host->match().state(), NetMatch::State::Finished) << host->match().notice();
	ASSERT_EQ(joiner->match().state(), NetMatch::State::Finished) << joiner->match().notice();
	const uint64_t end = stateHash(host->session()->match());
	EXPECT_EQ(stateHash(joiner->session()->match()), end);
	for(WatchSeat *seat : {early.get(), late.get()})
	{
		ASSERT_EQ(seat->watcher().state(), NetWatch::State::Finished) << seat->watcher().notice();
		EXPECT_EQ(seat->session()->match().steps(), host->session()->match().steps());
		EXPECT_EQ(stateHash(seat->session()->match()), end);
	}
	// Every hashed step the watcher made was compared with the host's, up to
	// the last step or the fall of a king (the orders' delays follow the
	// round trip, so a run's match is its own).
	const Match &played = host->session()->match();
	const int32_t ended = played.steps();
	EXPECT_EQ(ended, played.over() ? ended : last);
	EXPECT_EQ(early->watcher().hashesAgreed(), hashStepsBetween(0, ended));
	EXPECT_EQ(late->watcher().hashesAgreed(), hashStepsBetween(lateStart, ended));
	EXPECT_EQ(host->match().lockstep()->hashesAgreed(), hashStepsBetween(0, ended));
	EXPECT_NE(log.entries().find("INFO:    A watcher joined: 2 watching"), std::string::npos);
}

// A watcher whose match parts from the players' is found out of sync at the
// first hash after, and leaves its save under a watcher's name: a watcher on
// the host's machine shares the host's folder of saves, and the host's own
// save of a step must never be written over.
TEST_F(WatchTest, AWatcherOutOfSyncLeavesItsOwnSaveBesideThePlayers)
{
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(9, 600), seatSettings(Strength::Hard));
	WatchSeat::Settings one = watchSettings(digest);
	one.stepsPerTurn = 1;
	std::unique_ptr<WatchSeat> watching = WatchSeat::watch("127.0.0.1", host->match().port(), one);
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		watching->turn(1);
		return host->match().watcherCount() == 1;
	}));
	std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", host->match().port(), seatSettings(Strength::Hard));
	bool changed = false;
	ASSERT_TRUE(until(60, [&] {
		host->turn(1);
		joiner->turn(1);
		watching->turn(0);
		// The watcher's build draws once more after step 130: the session
		// lends its match only to read, and the test reaches past it as a
		// build of its own would.
		if(!changed && watching->session() && watching->session()->match().steps() == 130)
		{
			MatchSetup(const_cast<Match &>(watching->session()->match())).generator().next();
			changed = true;
		}
		return watching->watcher().state() == NetWatch::State::OutOfSync;
	})) << watching->watcher().notice();
	EXPECT_TRUE(changed);
	EXPECT_EQ(watching->watcher().notice(), "Out of sync at step 180");
	EXPECT_EQ(watching->watcher().savedState(), "out-of-sync-step-180-watcher.velmor-save");
	LoadedSave saved = loadSave("out-of-sync-step-180-watcher.velmor-save", "Resources");
	ASSERT_TRUE(saved.session) << saved.problem;
	EXPECT_EQ(saved.match->steps(), 180);

	// The players agree with each other and play on to their end.
	ASSERT_TRUE(playAndWatch(*host, *joiner, {}, 60));
	EXPECT_EQ(host->match().state(), NetMatch::State::Finished) << host->match().notice();
	EXPECT_EQ(joiner->match().state(), NetMatch::State::Finished) << joiner->match().notice();
	for(const char *file : {"out-of-sync-step-180-white.velmor-save", "out-of-sync-step-180-black.velmor-save"})
		EXPECT_FALSE(std::ifstream(file).good()) << file;
}

// A connection that came first and says nothing yet holds the player's place
// only until a player says hello: the player plays, and the first one,
// saying it watches, watches.
TEST_F(WatchTest, APlayerTakesThePlaceOfOneThatHasNotSaidWhoItIs)
{
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(75, 600), seatSettings(Strength::None));
	std::string problem;
	std::unique_ptr<NetConnection> first = NetConnection::connect("127.0.0.1", host->match().port(), 5000, problem);
	ASSERT_TRUE(first) << problem;
	NetConnection::Event event;
	ASSERT_TRUE(until(10, [&] { host->turn(1); return first->poll(1, event); }));
	ASSERT_EQ(event.kind, NetConnection::Event::Kind::Connected);

	std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", host->match().port(), seatSettings(Strength::None));
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		joiner->turn(1);
		return host->match().state() == NetMatch::State::Playing;
	}));
	EXPECT_EQ(joiner->match().side(), Side::Black);

	first->send(NetProtocol::reliableChannel, NetMessage::watch(digest).encode(), true);
	NetMessage answer;
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		joiner->turn(1);
		return first->poll(1, event) && event.kind == NetConnection::Event::Kind::Received;
	}));
	ASSERT_TRUE(NetMessage::decode(event.data.data(), event.data.size(), NetProtocol::savedMatchLimit, answer,
		problem)) << problem;
	EXPECT_EQ(answer.kind, NetMessage::Kind::Saved);
	EXPECT_EQ(answer.seed, 75u);
	EXPECT_EQ(host->match().watcherCount(), 1u);
	EXPECT_TRUE(host->match().playing());
}

// A watcher that stops listening (a machine that hangs) never holds the
// players up: they play their match to its end without it.
TEST_F(WatchTest, AWatcherThatHangsDoesNotSlowThePlayers)
{
	const int32_t last = 1200;
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(76, last), seatSettings(Strength::Hard));
	std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", host->match().port(), seatSettings(Strength::Hard));
	std::unique_ptr<WatchSeat> hung = watcher(*host);
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		joiner->turn(1);
		hung->turn(0);
		return hung->watcher().watching() && host->match().state() == NetMatch::State::Playing;
	}));
	const int32_t hungAt = hung->session()->match().steps();
	ASSERT_TRUE(until(60, [&] {
		const bool hostGoes = host->turn(1);
		const bool joinerGoes = joiner->turn(1);
		return !hostGoes && !joinerGoes;
	}));
	EXPECT_EQ(host->match().state(), NetMatch::State::Finished) << host->match().notice();
	EXPECT_EQ(joiner->match().state(), NetMatch::State::Finished) << joiner->match().notice();
	const Match &played = host->session()->match();
	EXPECT_EQ(played.steps(), played.over() ? played.steps() : last);
	EXPECT_EQ(host->match().watcherCount(), 1u);
	EXPECT_EQ(hung->session()->match().steps(), hungAt);
}

// Eight watchers are taken; the ninth is refused, and both ends say why. The
// eight follow the match to its end.
TEST_F(WatchTest, TheNinthWatcherIsRefused)
{
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(72, 900), seatSettings(Strength::Easy));
	std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", host->match().port(), seatSettings(Strength::Easy));
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		joiner->turn(1);
		return host->match().state() == NetMatch::State::Playing;
	}));
	std::vector<std::unique_ptr<WatchSeat>> seats;
	for(size_t i = 0; i < NetProtocol::watcherLimit + 1; ++i)
		seats.push_back(watcher(*host));
	auto answered = [&](const WatchSeat &seat) { return seat.watcher().state() != NetWatch::State::Connecting; };
	ASSERT_TRUE(until(30, [&] {
		host->turn(1);
		joiner->turn(1);
		bool all = true;
		for(std::unique_ptr<WatchSeat> &seat : seats)
		{
			seat->turn(0);
			all = all && answered(*seat);
		}
		return all;
	}));
	std::vector<WatchSeat *> watching;
	size_t refused = 0;
	for(std::unique_ptr<WatchSeat> &seat : seats)
		if(seat->watcher().state() == NetWatch::State::Refused)
		{
			++refused;
			EXPECT_EQ(seat->watcher().notice(), "The host refused this watcher: the match has 8 watchers already");
			EXPECT_EQ(seat->session(), nullptr);
		}
		else
		{
			EXPECT_EQ(seat->watcher().state(), NetWatch::State::Watching) << seat->watcher().notice();
			watching.push_back(seat.get());
		}
	EXPECT_EQ(refused, 1u);
	EXPECT_EQ(host->match().watcherCount(), NetProtocol::watcherLimit);
	EXPECT_NE(log.entries().find("WARNING: Refused a watcher: the match has 8 watchers already"), std::string::npos);

	ASSERT_TRUE(playAndWatch(*host, *joiner, watching, 120));
	ASSERT_EQ(host->match().state(), NetMatch::State::Finished) << host->match().notice();
	for(WatchSeat *seat : watching)
	{
		EXPECT_EQ(seat->watcher().state(), NetWatch::State::Finished) << seat->watcher().notice();
		EXPECT_EQ(stateHash(seat->session()->match()), stateHash(host->session()->match()));
	}
}

// A watcher that sends orders, once in and before its hello is done, is
// disconnected with the reason; the match, with no commander giving orders,
// ends as the same match played alone with none, and a watcher beside it
// follows it to the end.
TEST_F(WatchTest, AWatchersOrdersAreRefusedAndChangeNothing)
{
	const int32_t last = 900;
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(73, last), seatSettings(Strength::None));
	std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", host->match().port(), seatSettings(Strength::None));
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		joiner->turn(1);
		return host->match().state() == NetMatch::State::Playing;
	}));
	std::unique_ptr<WatchSeat> fair = watcher(*host);

	Order order;
	order.kind = Order::Kind::Select;
	order.side = Side::White;
	order.cells = CellRect{0, 0, 400, 280};
	struct Case {
		const char *name;
		std::vector<uint8_t> bytes;
		uint8_t channel;
	};
	const Case cases[] = {
		{"an order", NetMessage::ofOrder(order, 600).encode(), NetProtocol::reliableChannel},
		{"a declaration", NetMessage::done(600, 0).encode(), NetProtocol::declarationChannel},
		{"a second hello", NetMessage::watch(digest).encode(), NetProtocol::reliableChannel},
	};
	const char *reasons[] = {"an order message", "a done message", "a watch message"};
	for(size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
	{
		SCOPED_TRACE(cases[i].name);
		std::unique_ptr<NetConnection> rogue;
		const NetMessage answer = rawWatch(rogue, *host, NetMessage::watch(digest));
		ASSERT_EQ(answer.kind, NetMessage::Kind::Saved);
		rogue->send(cases[i].channel, cases[i].bytes, true);
		NetConnection::Event event;
		ASSERT_TRUE(until(10, [&] {
			host->turn(1);
			joiner->turn(1);
			fair->turn(0);
			return rogue->poll(1, event) && event.kind == NetConnection::Event::Kind::Disconnected;
		}));
		EXPECT_NE(log.entries().find(std::string("WARNING: Disconnected a watcher: ") + reasons[i]
			+ " from a watcher, who gives no orders"), std::string::npos);
	}
	// A guest that orders before it says who it is is no player either.
	{
		std::string problem;
		std::unique_ptr<NetConnection> rogue = NetConnection::connect("127.0.0.1", host->match().port(), 5000, problem);
		ASSERT_TRUE(rogue) << problem;
		NetConnection::Event event;
		ASSERT_TRUE(until(10, [&] { host->turn(1); return rogue->poll(1, event); }));
		rogue->send(NetProtocol::reliableChannel, NetMessage::ofOrder(order, 700).encode(), true);
		ASSERT_TRUE(until(10, [&] {
			host->turn(1);
			joiner->turn(1);
			fair->turn(0);
			return rogue->poll(1, event) && event.kind == NetConnection::Event::Kind::Disconnected;
		}));
		EXPECT_NE(log.entries().find("WARNING: Disconnected a player: an order message before its hello"),
			std::string::npos);
	}
	EXPECT_EQ(host->match().watcherCount(), 1u);

	ASSERT_TRUE(playAndWatch(*host, *joiner, {fair.get()}, 120));
	ASSERT_EQ(host->match().state(), NetMatch::State::Finished) << host->match().notice();
	ASSERT_EQ(fair->watcher().state(), NetWatch::State::Finished) << fair->watcher().notice() << " at " << fair->session()->match().steps() << " complete " << fair->watcher().complete() << " host " << fair->watcher().hostComplete();
	std::string problem;
	MatchSession alone(Match::load(73, problem));
	while(alone.match().steps() < last)
		alone.advance();
	EXPECT_EQ(stateHash(host->session()->match()), stateHash(alone.match()));
	EXPECT_EQ(stateHash(joiner->session()->match()), stateHash(alone.match()));
	EXPECT_EQ(stateHash(fair->session()->match()), stateHash(alone.match()));
	EXPECT_EQ(host->session()->history().size(), alone.history().size());
}

// A watcher of another data set or version is refused as a player is, with
// what differs on both ends; the match goes on without it.
TEST_F(WatchTest, AWatcherOfAnotherDataSetOrVersionIsRefused)
{
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(74, 600), seatSettings(Strength::None));
	std::unique_ptr<WatchSeat> other = WatchSeat::watch("127.0.0.1", host->match().port(), watchSettings(digest ^ 1));
	ASSERT_TRUE(until(10, [&] {
		host->turn(1);
		return !other->turn(1);
	}));
	EXPECT_EQ(other->watcher().state(), NetWatch::State::Refused);
	const std::string differs = "another data set (data " + Fnv1a::hex(digest ^ 1) + " there, " + Fnv1a::hex(digest)
		+ " here)";
	EXPECT_EQ(other->watcher().notice(), "The host refused this watcher: another data set (data " + Fnv1a::hex(digest)
		+ " there, " + Fnv1a::hex(digest ^ 1) + " here)");
	EXPECT_NE(log.entries().find("WARNING: Refused a watcher: " + differs), std::string::npos);
	EXPECT_EQ(other->session(), nullptr);

	struct Case {
		uint16_t version;
		uint64_t digest;
		uint8_t refusal;
	};
	for(const Case &c : {Case{1, digest, NetMessage::versionDiffers}, Case{2, digest + 7, NetMessage::dataDiffers},
		Case{5, digest + 7, NetMessage::versionDiffers | NetMessage::dataDiffers}})
	{
		NetMessage hello = NetMessage::watch(c.digest);
		hello.version = c.version;
		std::unique_ptr<NetConnection> raw;
		const NetMessage answer = rawWatch(raw, *host, hello);
		EXPECT_EQ(answer.kind, NetMessage::Kind::Refuse);
		EXPECT_EQ(answer.refusal, c.refusal);
	}
	EXPECT_NE(log.entries().find("WARNING: Refused a watcher: another version of the game (network version 1 there, "
		"2 here)"), std::string::npos);
	EXPECT_EQ(host->match().watcherCount(), 0u);
	EXPECT_EQ(host->match().state(), NetMatch::State::Waiting);
}

// A host that says steps are complete but never sends a hash is left a window
// past the first hash it owes, with the reason on the watcher's screen and
// in its log; what the watcher keeps for the hashes to come stays a window's
// worth all the while, where it once kept a state every 60 steps for good.
TEST_F(WatchTest, AHostThatNeverSendsAHashIsLeftAWindowBehind)
{
	std::string problem;
	std::unique_ptr<NetConnection> fake = NetConnection::listen("127.0.0.1", 0, problem);
	ASSERT_TRUE(fake) << problem;
	std::unique_ptr<WatchSeat> watching = WatchSeat::watch("127.0.0.1", fake->port(), watchSettings(digest));
	const int32_t rate = NetProtocol::playingRate;
	MatchSession fresh(Match::load(77, problem));
	const std::vector<uint8_t> saved = NetMessage::saved(digest, 77, Side::White, rate, 1000000,
		SaveFormat::text(fresh, SaveView(), digest)).encode();
	NetConnection::Event event;
	ASSERT_TRUE(until(10, [&] {
		watching->turn(1);
		while(fake->poll(0, event))
			if(event.kind == NetConnection::Event::Kind::Received)
				fake->send(NetProtocol::reliableChannel, saved, true);
		return watching->watcher().watching();
	})) << watching->watcher().notice();

	// It completes steps a few at a time, as a host at play does.
	const int32_t window = 2 * Lockstep::windowAt(rate);
	int32_t complete = 0;
	size_t mostKept = 0;
	ASSERT_TRUE(until(60, [&] {
		if(complete < 20000)
		{
			complete += 30;
			fake->send(NetProtocol::reliableChannel, NetMessage::complete(complete).encode(), true);
		}
		while(fake->poll(0, event))
		{
		}
		watching->turn(1);
		mostKept = std::max(mostKept, watching->watcher().statesKept());
		return !watching->watcher().watching();
	})) << "the watcher stands at step " << watching->watcher().step();
	EXPECT_EQ(watching->watcher().state(), NetWatch::State::Broken);
	const std::string reason = "Disconnected the host: no hash for step 60 by step " + std::to_string(61 + window);
	EXPECT_EQ(watching->watcher().notice(), reason);
	EXPECT_NE(log.entries().find("WARNING: " + reason), std::string::npos);
	EXPECT_EQ(watching->watcher().step(), 61 + window);
	EXPECT_LE(mostKept, size_t(window / NetProtocol::hashInterval + 1));
}
