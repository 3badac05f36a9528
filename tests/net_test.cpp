// Network matches on loopback, on ports the system hands out: the handshake
// (same game, another version, another data set, a port in use, nobody
// there); two seats in lockstep through a relay that delays, loses, doubles
// and reorders packets; a seat that leaves, is killed or goes silent; a draw
// changed on one side; and messages that break the rules, each closing the
// peer with its reason.

#include "support/SeatFixture.h"
#include "support/TestSupport.h"
#include "support/UdpRelay.h"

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
#include "session/MatchSession.h"
#include "session/ReplayRecorder.h"
#include "session/SaveFile.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace {
	using test::until;
	using Clock = std::chrono::steady_clock;

	double secondsSince(Clock::time_point start)
	{
		return std::chrono::duration<double>(Clock::now() - start).count();
	}

	// A UDP port of 127.0.0.1 the system picked, held open by a socket that
	// never answers.
	class TakenPort {
	public:
		TakenPort()
		{
			fd = socket(AF_INET, SOCK_DGRAM, 0);
			sockaddr_in address{};
			address.sin_family = AF_INET;
			address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			socklen_t length = sizeof address;
			bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
			getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
			number = ntohs(address.sin_port);
		}
		~TakenPort() { close(fd); }

		int fd = -1;
		uint16_t number = 0;
	};


	std::vector<uint8_t> bytesOf(const NetMessage &message)
	{
		return message.encode();
	}

	NetMatch::Terms terms(uint32_t seed, int32_t lastStep, int32_t speed = 20)
	{
		NetMatch::Terms t;
		t.seed = seed;
		t.lastStep = lastStep;
		t.rate = NetProtocol::playingRate * speed;
		return t;
	}

	class NetTest : public test::SeatFixture {};
}

// The handshake, case by case: both sides say what happened, and only the
// same game on the same data set starts a match.
TEST_F(NetTest, TheHandshakeStartsOnlyTheSameGameOnTheSameData)
{
	// The same game: both play, the host White, on the host's seed and
	// pace.
	{
		std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(21, 600), seatSettings(Strength::None));
		ASSERT_EQ(host->match().state(), NetMatch::State::Waiting);
		const uint16_t port = host->match().port();
		ASSERT_NE(port, 0);
		EXPECT_EQ(host->match().notice(), "Waiting for a player on port " + std::to_string(port));
		std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", port, seatSettings(Strength::None));
		ASSERT_TRUE(until(5, [&] {
			host->turn(1);
			joiner->turn(1);
			return host->session() && joiner->session() && joiner->match().state() == NetMatch::State::Playing
				&& host->match().state() == NetMatch::State::Playing;
		}));
		EXPECT_EQ(host->match().side(), Side::White);
		EXPECT_EQ(joiner->match().side(), Side::Black);
		EXPECT_EQ(joiner->session()->match().seed(), 21u);
		EXPECT_EQ(joiner->match().terms().rate, 1200);
		EXPECT_EQ(joiner->match().terms().lastStep, 600);
		EXPECT_EQ(joiner->session()->seat(Side::White), MatchSession::Seat::Remote);
		EXPECT_EQ(host->session()->seat(Side::Black), MatchSession::Seat::Remote);
		EXPECT_NE(log.entries().find("INFO:    A player joined: the match starts from seed 21, this side plays White"),
			std::string::npos) << log.entries();
	}
	// The host asked to play Black.
	{
		NetMatch::Terms black = terms(22, 600);
		black.hostSide = Side::Black;
		std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, black, seatSettings(Strength::None));
		std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", host->match().port(), seatSettings(Strength::None));
		ASSERT_TRUE(until(5, [&] {
			host->turn(1);
			joiner->turn(1);
			return host->session() && joiner->session();
		}));
		EXPECT_EQ(host->match().side(), Side::Black);
		EXPECT_EQ(joiner->match().side(), Side::White);
	}
	// Another data set: refused on both sides with both digests, and the
	// host waits on.
	{
		std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(23, 600), seatSettings(Strength::None));
		NetSeat::Settings other = seatSettings(Strength::None);
		other.dataDigest = digest ^ 1;
		std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", host->match().port(), other);
		ASSERT_TRUE(until(5, [&] {
			host->turn(1);
			return !joiner->turn(1) && !host->match().refusal().empty();
		}));
		const std::string here = Fnv1a::hex(digest), there = Fnv1a::hex(digest ^ 1);
		EXPECT_EQ(joiner->match().state(), NetMatch::State::Refused);
		EXPECT_EQ(joiner->match().notice(), "The host refused this game: another data set (data " + here + " there, "
			+ there + " here)");
		EXPECT_EQ(host->match().refusal(), "Refused a player: another data set (data " + there + " there, " + here
			+ " here)");
		EXPECT_EQ(host->match().state(), NetMatch::State::Waiting);
		EXPECT_EQ(host->session(), nullptr);
		EXPECT_EQ(joiner->session(), nullptr);
		EXPECT_NE(log.entries().find("WARNING: " + host->match().refusal()), std::string::npos);
		EXPECT_NE(log.entries().find("WARNING: " + joiner->match().notice()), std::string::npos);
	}
	// Another version joins: the host refuses it, and says which version it
	// speaks itself.
	{
		std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(24, 600), seatSettings(Strength::None));
		std::string problem;
		std::unique_ptr<NetConnection> stranger = NetConnection::connect("127.0.0.1", host->match().port(), 5000,
			problem);
		ASSERT_TRUE(stranger) << problem;
		NetConnection::Event event;
		ASSERT_TRUE(until(5, [&] { host->turn(1); return stranger->poll(1, event); }));
		ASSERT_EQ(event.kind, NetConnection::Event::Kind::Connected);
		NetMessage hello = NetMessage::hello(digest);
		hello.version = 1;
		stranger->send(NetProtocol::reliableChannel, bytesOf(hello), true);
		ASSERT_TRUE(until(5, [&] { host->turn(1); return stranger->poll(1, event); }));
		ASSERT_EQ(event.kind, NetConnection::Event::Kind::Received);
		NetMessage answer;
		ASSERT_TRUE(NetMessage::decode(event.data.data(), event.data.size(), 1024, answer, problem)) << problem;
		EXPECT_EQ(answer.kind, NetMessage::Kind::Refuse);
		EXPECT_EQ(answer.version, NetProtocol::version);
		EXPECT_EQ(answer.refusal, NetMessage::versionDiffers);
		EXPECT_EQ(host->match().refusal(), "Refused a player: another version of the game (network version 1 there, 2 "
			"here)");
		EXPECT_EQ(host->match().state(), NetMatch::State::Waiting);
	}
	// A host of another version: the joiner refuses its welcome, or reads
	// its refusal.
	for(NetMessage::Kind answerKind : {NetMessage::Kind::Welcome, NetMessage::Kind::Refuse})
	{
		std::string problem;
		std::unique_ptr<NetConnection> stranger = NetConnection::listen("127.0.0.1", 0, problem);
		ASSERT_TRUE(stranger) << problem;
		std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", stranger->port(), seatSettings(Strength::None));
		NetConnection::Event event;
		ASSERT_TRUE(until(5, [&] {
			joiner->turn(1);
			return stranger->poll(1, event) && event.kind == NetConnection::Event::Kind::Received;
		}));
		NetMessage hello;
		ASSERT_TRUE(NetMessage::decode(event.data.data(), event.data.size(), 1024, hello, problem)) << problem;
		EXPECT_EQ(hello.kind, NetMessage::Kind::Hello);
		EXPECT_EQ(hello.version, NetProtocol::version);
		EXPECT_EQ(hello.digest, digest);
		NetMessage answer = answerKind == NetMessage::Kind::Welcome
			? NetMessage::welcome(digest, 5, Side::Black, 60, 100) : NetMessage::refuse(digest, NetMessage::versionDiffers);
		answer.version = 3;
		std::vector<uint8_t> bytes = bytesOf(answer);
		// A later version may well write a longer welcome.
		bytes.push_back(0);
		stranger->send(NetProtocol::reliableChannel, bytes, true);
		ASSERT_TRUE(until(5, [&] { stranger->poll(1, event); return !joiner->turn(1); }));
		EXPECT_EQ(joiner->match().state(), NetMatch::State::Refused);
		EXPECT_EQ(joiner->match().notice(), std::string(answerKind == NetMessage::Kind::Welcome
			? "Refused the host: " : "The host refused this game: ")
			+ "another version of the game (network version 3 there, 2 here)");
		EXPECT_EQ(joiner->session(), nullptr);
	}
	// A port in use.
	{
		TakenPort taken;
		std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", taken.number, terms(25, 600),
			seatSettings(Strength::None));
		EXPECT_EQ(host->match().state(), NetMatch::State::Failed);
		EXPECT_EQ(host->match().notice(), "Cannot host on port " + std::to_string(taken.number)
			+ ": another program uses it");
		EXPECT_FALSE(host->turn(1));
	}
	// Nobody listening: given up after the patience.
	{
		TakenPort silent;
		std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", silent.number, seatSettings(Strength::None), 300);
		ASSERT_TRUE(until(5, [&] { return !joiner->turn(1); }));
		EXPECT_EQ(joiner->match().state(), NetMatch::State::Failed);
		EXPECT_EQ(joiner->match().notice(), "Nobody answered at 127.0.0.1:" + std::to_string(silent.number));
	}
}

// Two seats with commanders through a relay that delays, jitters, loses,
// doubles and reorders: the match ends the same on both, every hash agrees,
// and both recordings are the same replay.
TEST_F(NetTest, TwoSeatsPlayTheSameMatchThroughAPoorLink)
{
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(31, 900),
		seatSettings(Strength::Hard, "host.velmor-replay"));
	test::UdpRelay::Faults faults;
	faults.delayMilliseconds = 20;
	faults.jitterMilliseconds = 10;
	faults.loss = 0.05;
	faults.duplicate = 0.05;
	faults.reorder = 0.05;
	test::UdpRelay relay(host->match().port(), faults);
	std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", relay.port(),
		seatSettings(Strength::Normal, "joiner.velmor-replay"));
	ASSERT_TRUE(playBoth(*host, *joiner, 60));
	for(NetSeat *seat : {host.get(), joiner.get()})
	{
		EXPECT_EQ(seat->match().state(), NetMatch::State::Finished) << seat->match().notice();
		ASSERT_TRUE(seat->session());
		EXPECT_EQ(seat->session()->match().steps(), 900);
		EXPECT_EQ(seat->match().lockstep()->hashesAgreed(), 15);
	}
	EXPECT_EQ(stateHash(host->session()->match()), stateHash(joiner->session()->match()));
	EXPECT_GT(relay.dropped(), 0u);
	host.reset();
	joiner.reset();
	const std::string recorded = test::readFile(dir / "host.velmor-replay");
	EXPECT_EQ(recorded, test::readFile(dir / "joiner.velmor-replay"));
	EXPECT_NE(recorded.find(" White "), std::string::npos);
	EXPECT_NE(recorded.find(" Black "), std::string::npos);
}

// The run asked of network play: 150 ms each way, 30 ms of jitter, one packet
// in twenty lost, 3,000 steps of hard against hard. Both ends, every hash
// and both recordings agree, and velmor-sim replays each.
TEST_F(NetTest, ThreeThousandStepsOfHardAgainstHardOverASlowLossyLink)
{
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(7, 3000),
		seatSettings(Strength::Hard, "white.velmor-replay"));
	test::UdpRelay::Faults faults;
	faults.delayMilliseconds = 150;
	faults.jitterMilliseconds = 30;
	faults.loss = 0.05;
	faults.seed = 7;
	test::UdpRelay relay(host->match().port(), faults);
	std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", relay.port(),
		seatSettings(Strength::Hard, "black.velmor-replay"));
	ASSERT_TRUE(playBoth(*host, *joiner, 120));
	for(NetSeat *seat : {host.get(), joiner.get()})
	{
		EXPECT_EQ(seat->match().state(), NetMatch::State::Finished) << seat->match().notice();
		const Match &match = seat->session()->match();
		EXPECT_EQ(match.steps(), match.over() ? match.steps() : 3000);
		// Every exchanged hash agreed: one every 60 steps.
		EXPECT_EQ(seat->match().lockstep()->hashesAgreed(), match.steps() / 60);
	}
	EXPECT_EQ(host->session()->match().result(), joiner->session()->match().result());
	EXPECT_EQ(stateHash(host->session()->match()), stateHash(joiner->session()->match()));
	const std::string hostLine = std::to_string(host->session()->match().steps());
	host.reset();
	joiner.reset();
	EXPECT_EQ(test::readFile(dir / "white.velmor-replay"), test::readFile(dir / "black.velmor-replay"));
	for(const char *file : {"white.velmor-replay", "black.velmor-replay"})
	{
		const test::ProgramRun run = test::runProgram(dir.path(), "'" + test::binaryDir() + "/tools/velmor-sim' --replay "
			+ file);
		EXPECT_EQ(run.code, 0) << run.out << run.err;
		EXPECT_NE(run.out.find("hashes matched, step " + hostLine), std::string::npos) << run.out;
	}
}

// A draw changed on one side is found at the first hash exchanged after it:
// both stop there, each with the ERROR entry, its recording and its save of
// that step.
TEST_F(NetTest, AChangedDrawStopsBothAtTheFirstHashAfterIt)
{
	struct Side_ {
		std::unique_ptr<MatchSession> session;
		Match *match = nullptr;
		std::unique_ptr<NetMatch> net;
	};
	Side_ sides[2];
	auto starter = [&](int k) {
		return [&sides, k](uint32_t seed, Side side) {
			std::string problem;
			std::unique_ptr<Match> match = Match::load(seed, problem);
			sides[k].match = match.get();
			sides[k].session.reset(new MatchSession(std::move(match)));
			sides[k].session->seatCommander(side, Strength::Hard);
			sides[k].session->record(ReplayRecorder::toFile(*sides[k].match,
				side == Side::White ? "white.velmor-replay" : "black.velmor-replay", dataDigest()));
			return sides[k].session.get();
		};
	};
	sides[0].net = NetMatch::host("127.0.0.1", 0, terms(9, 3000), digest, starter(0));
	sides[1].net = NetMatch::join("127.0.0.1", sides[0].net->port(), digest, starter(1));
	bool changed = false;
	ASSERT_TRUE(until(30, [&] {
		for(Side_ &side : sides)
		{
			side.net->update(1);
			if(side.net->state() != NetMatch::State::Playing || !side.session)
				continue;
			while(!side.session->held() && side.session->running())
			{
				side.session->advance();
				// The joiner's build draws once more after step 130.
				if(&side == &sides[1] && side.match->steps() == 130 && !changed)
				{
					MatchSetup(*side.match).generator().next();
					changed = true;
				}
			}
			side.net->sendDue();
		}
		return sides[0].net->state() == NetMatch::State::OutOfSync && sides[1].net->state() == NetMatch::State::OutOfSync;
	})) << sides[0].net->notice() << " / " << sides[1].net->notice();
	for(Side_ &side : sides)
	{
		EXPECT_EQ(side.net->state(), NetMatch::State::OutOfSync);
		EXPECT_EQ(side.net->notice(), "Out of sync at step 180");
		EXPECT_EQ(side.net->lockstep()->hashesAgreed(), 2);
	}
	const std::string entries = log.entries();
	const char *files[2] = {"out-of-sync-step-180-white.velmor-save", "out-of-sync-step-180-black.velmor-save"};
	for(int k = 0; k < 2; ++k)
	{
		EXPECT_NE(entries.find(std::string("the save of that step is ") + files[k]), std::string::npos) << entries;
		// Each save loads, stands at the step and holds the hash its
		// machine sent, the one the other machine found different.
		const LoadedSave save = loadSave(dir / files[k], dir / "Resources");
		ASSERT_TRUE(save.session) << save.problem;
		EXPECT_EQ(save.match->steps(), 180);
		const uint64_t sent = sides[k].net->lockstep()->ownHashAtFault();
		EXPECT_EQ(sent, sides[1 - k].net->lockstep()->peerHashAtFault());
		EXPECT_NE(test::readFile(dir / files[k]).find("\nhash 180 " + Fnv1a::hex(sent) + "\n"), std::string::npos);
	}
	EXPECT_NE(test::readFile(dir / files[0]), test::readFile(dir / files[1]));
	EXPECT_NE(entries.find("ERROR:   Out of sync at step 180: hash "), std::string::npos) << entries;
	sides[0].net.reset();
	sides[1].net.reset();
	sides[0].session.reset();
	sides[1].session.reset();
	EXPECT_FALSE(test::readFile(dir / "white.velmor-replay").empty());
	EXPECT_FALSE(test::readFile(dir / "black.velmor-replay").empty());
}

namespace {
	enum class Leaving { Closes, IsKilled, LinkIsCut };

	std::string leavingName(const ::testing::TestParamInfo<Leaving> &info)
	{
		return info.param == Leaving::Closes ? "Closes" : info.param == Leaving::IsKilled ? "IsKilled" : "LinkIsCut";
	}

	class LeavingTest : public NetTest, public ::testing::WithParamInterface<Leaving> {};
}

// A player that closes, is killed or whose link is lost mid-match is reported
// on the other side within five seconds, with an INFO entry.
TEST_P(LeavingTest, TheOtherPlayerLeftIsToldWithinFiveSeconds)
{
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(41, 100000, 10), seatSettings(Strength::Hard));
	test::UdpRelay relay(host->match().port(), test::UdpRelay::Faults());
	std::unique_ptr<NetSeat> joiner;
	pid_t child = -1;
	test::TempDir output;
	if(GetParam() == Leaving::IsKilled)
	{
		// The other seat is another process, killed outright.
		const std::string command = "cd '" + dir.path() + "' && exec '" + test::binaryDir()
			+ "/tools/velmor-sim' --join 127.0.0.1:" + std::to_string(relay.port()) + " --black hard >'"
			+ (output / "out") + "' 2>'" + (output / "err") + "'";
		child = fork();
		if(child == 0)
		{
			execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
			_exit(127);
		}
		ASSERT_GT(child, 0);
	}
	else
		joiner = NetSeat::join("127.0.0.1", relay.port(), seatSettings(Strength::Hard));

	// Mid-match: a few hundred steps in.
	ASSERT_TRUE(until(30, [&] {
		host->turn(1);
		if(joiner)
			joiner->turn(1);
		return host->session() && host->session()->match().steps() >= 200;
	})) << test::readFile(output / "err");
	ASSERT_EQ(host->match().state(), NetMatch::State::Playing);

	const Clock::time_point gone = Clock::now();
	if(GetParam() == Leaving::Closes)
	{
		// With a message on its way that the host, not heard meanwhile, has
		// not acknowledged: the goodbye must not wait for it.
		joiner->match().togglePause();
		joiner->match().sendDue();
		joiner->leave();
	}
	else if(GetParam() == Leaving::IsKilled)
	{
		kill(child, SIGKILL);
		waitpid(child, nullptr, 0);
	}
	else
		relay.cut();
	ASSERT_TRUE(until(10, [&] { return !host->turn(1); }));
	EXPECT_LT(secondsSince(gone), 5.0);
	// A player who closes says goodbye: it is not found out by its silence.
	if(GetParam() == Leaving::Closes)
	{
		EXPECT_LT(secondsSince(gone), NetProtocol::silenceMicroseconds / 1e6);
	}
	EXPECT_EQ(host->match().state(), NetMatch::State::Left);
	EXPECT_EQ(host->match().notice(), "The other player left");
	EXPECT_NE(log.entries().find("INFO:    The other player left at step "), std::string::npos) << log.entries();
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeavingTest,
	::testing::Values(Leaving::Closes, Leaving::IsKilled, Leaving::LinkIsCut), leavingName);

namespace {
	int64_t fakeTime = 0;
	int64_t fakeNow()
	{
		return fakeTime;
	}
}

// A peer that stays connected but says nothing for four seconds of the
// match's clock has left.
TEST_F(NetTest, APeerSilentForFourSecondsHasLeft)
{
	fakeTime = 1000000;
	NetSeat::Settings settings = seatSettings(Strength::None);
	settings.clock = &fakeNow;
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(42, 1000), settings);
	std::string problem;
	std::unique_ptr<NetConnection> quiet = NetConnection::connect("127.0.0.1", host->match().port(), 5000, problem);
	NetConnection::Event event;
	ASSERT_TRUE(until(5, [&] { host->turn(1); return quiet->poll(1, event); }));
	quiet->send(NetProtocol::reliableChannel, bytesOf(NetMessage::hello(digest)), true);
	ASSERT_TRUE(until(5, [&] { quiet->poll(1, event); host->turn(1); return host->session() != nullptr; }));
	fakeTime += NetProtocol::silenceMicroseconds - 1;
	host->turn(1);
	EXPECT_TRUE(host->match().playing());
	fakeTime += 1;
	EXPECT_FALSE(host->turn(1));
	EXPECT_EQ(host->match().state(), NetMatch::State::Left);
	EXPECT_NE(log.entries().find("INFO:    The other player left at step 0: not heard for 4 seconds"),
		std::string::npos) << log.entries();
}

// A player that connects and says nothing is let go after five seconds of the
// host's clock, and the host waits for another.
TEST_F(NetTest, APlayerWithoutAHelloIsLetGo)
{
	fakeTime = 1000000;
	NetSeat::Settings settings = seatSettings(Strength::None);
	settings.clock = &fakeNow;
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(43, 1000), settings);
	std::string problem;
	std::unique_ptr<NetConnection> mute = NetConnection::connect("127.0.0.1", host->match().port(), 5000, problem);
	NetConnection::Event event;
	ASSERT_TRUE(until(5, [&] {
		mute->poll(1, event);
		host->turn(1);
		return host->match().connection()->connected();
	}));
	fakeTime += NetProtocol::handshakeMicroseconds - 1;
	host->turn(1);
	EXPECT_TRUE(host->match().connection()->connected());
	fakeTime += 1;
	EXPECT_TRUE(host->turn(1));
	EXPECT_EQ(host->match().state(), NetMatch::State::Waiting);
	EXPECT_NE(log.entries().find("WARNING: Disconnected a player: no hello within five seconds"), std::string::npos)
		<< log.entries();
	EXPECT_TRUE(until(5, [&] {
		host->turn(1);
		return mute->poll(1, event) && event.kind == NetConnection::Event::Kind::Disconnected;
	}));
}

namespace {
	// What a peer sends after a proper handshake, and the reason the host
	// gives for closing it.
	struct Breach {
		const char *name;
		std::function<std::vector<std::pair<uint8_t, std::vector<uint8_t>>>()> messages;
		std::string reason;
		// The orders before the one that breaks the rule, which were taken.
		size_t taken = 0;
	};

	void PrintTo(const Breach &breach, std::ostream *out)
	{
		*out << breach.name;
	}

	std::pair<uint8_t, std::vector<uint8_t>> reliable(const NetMessage &message)
	{
		return {NetProtocol::reliableChannel, message.encode()};
	}

	std::pair<uint8_t, std::vector<uint8_t>> declared(int32_t step, uint32_t sent)
	{
		return {NetProtocol::declarationChannel, NetMessage::done(step, sent).encode()};
	}

	std::vector<Breach> breaches()
	{
		using Messages = std::vector<std::pair<uint8_t, std::vector<uint8_t>>>;
		const Order sale = Order::sellPawns(Side::Black);
		return {
			{"TooLong", [] { return Messages{{0, std::vector<uint8_t>(2000, 4)}}; },
				"a message of 2000 bytes, more than the limit of 1024"},
			{"Empty", [] { return Messages{{0, {}}}; }, "an empty message"},
			{"UnknownKind", [] { return Messages{{0, {0x7f, 0, 0, 0, 0}}}; }, "a message of unknown kind 127"},
			{"HashOfWrongLength", [] {
				std::vector<uint8_t> bytes = NetMessage::ofHash(60, 1).encode();
				bytes.pop_back();
				return Messages{{0, bytes}};
			}, "a hash message of 12 bytes, not 13"},
			{"NegativeStep", [=] { return Messages{reliable(NetMessage::ofOrder(sale, -5))}; },
				"an order message for the negative step -5"},
			{"UnknownOrder", [] { return Messages{{0, {4, 9, 0, 0, 0, 12, 1}}}; }, "an order of unknown kind 12"},
			{"NoSide", [] { return Messages{{0, {4, 9, 0, 0, 0, 6, 2}}}; },
				"a side 2 that is neither White (0) nor Black (1)"},
			{"CellsOutOfRange", [] {
				return Messages{reliable(NetMessage::ofOrder(Order::select(Side::Black, CellRect{0, 0, -1, 5}), 9))};
			}, "cells 0 0 -1 5 out of range"},
			{"TheHostsSide", [] { return Messages{reliable(NetMessage::ofOrder(Order::sellPawns(Side::White), 9))}; },
				"an order for White, the side this player commands"},
			{"BeyondTheWindow", [=] { return Messages{reliable(NetMessage::ofOrder(sale, 100000))}; },
				"an order for step 100000, beyond the lockstep window (step 0 + 184)"},
			{"AStepDeclaredComplete", [=] {
				return Messages{declared(50, 0), reliable(NetMessage::ofOrder(sale, 30))};
			}, "an order for step 30, which the other player had declared complete"},
			{"AnUnknownType", [] {
				return Messages{reliable(NetMessage::ofOrder(Order::forType(Order::Kind::BuySpeed, Side::Black,
					"Dragon"), 9))};
			}, "an order naming the type \"Dragon\", which the data set does not have"},
			{"ThirtyThreeOrdersForAStep", [=] {
				Messages messages;
				for(int i = 0; i < 33; ++i)
					messages.push_back(reliable(NetMessage::ofOrder(sale, 9)));
				return messages;
			}, "more than 32 orders for step 9", 32},
			{"DeclarationsGoingBack", [] { return Messages{declared(50, 0), declared(40, 0)}; },
				"a declaration of step 40 after one of step 50: declarations never go back"},
			{"ADeclarationOnTheReliableChannel", [] {
				return Messages{{NetProtocol::reliableChannel, NetMessage::done(5, 0).encode()}};
			}, "a done message on channel 0"},
			{"AnOrderAmongTheDeclarations", [=] {
				return Messages{{NetProtocol::declarationChannel, NetMessage::ofOrder(sale, 9).encode()}};
			}, "an order message on channel 1"},
			{"AResumeOfNoPause", [] { return Messages{reliable(NetMessage::resume(7))}; },
				"a resume of step 7, where no pause was"},
			{"AHashOffItsSteps", [] { return Messages{reliable(NetMessage::ofHash(61, 5))}; },
				"a hash for step 61, which is no multiple of 60 after step 0"},
			{"AnotherHello", [] { return Messages{reliable(NetMessage::hello(0))}; },
				"a hello message in the middle of a match"},
		};
	}

	class BreachTest : public NetTest, public ::testing::WithParamInterface<Breach> {};
}

// Each message that breaks a rule closes its sender with the reason, in a
// WARNING entry and on screen; nothing of it is used.
TEST_P(BreachTest, ClosesThePeerWithItsReason)
{
	const Breach &breach = GetParam();
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(51, 1000, 1), seatSettings(Strength::None));
	std::string problem;
	std::unique_ptr<NetConnection> peer = NetConnection::connect("127.0.0.1", host->match().port(), 5000, problem);
	ASSERT_TRUE(peer) << problem;
	NetConnection::Event event;
	ASSERT_TRUE(until(5, [&] { host->turn(1); return peer->poll(1, event); }));
	peer->send(NetProtocol::reliableChannel, bytesOf(NetMessage::hello(digest)), true);
	ASSERT_TRUE(until(5, [&] {
		host->turn(1);
		return peer->poll(1, event) && event.kind == NetConnection::Event::Kind::Received;
	}));
	ASSERT_TRUE(host->match().playing());

	for(const auto &[channel, bytes] : breach.messages())
		peer->send(channel, bytes, channel == NetProtocol::reliableChannel);
	peer->flush();
	ASSERT_TRUE(until(5, [&] { return !host->turn(1); }));
	EXPECT_EQ(host->match().state(), NetMatch::State::Broken);
	EXPECT_EQ(host->match().notice(), "Disconnected the other player: " + breach.reason);
	EXPECT_NE(log.entries().find("WARNING: Disconnected the other player: " + breach.reason), std::string::npos)
		<< log.entries();
	// Nothing of the message reached the match.
	EXPECT_EQ(host->session()->ordersWaiting(), breach.taken);
	EXPECT_TRUE(until(5, [&] {
		return peer->poll(1, event) && event.kind == NetConnection::Event::Kind::Disconnected;
	}));
}

INSTANTIATE_TEST_SUITE_P(Messages, BreachTest, ::testing::ValuesIn(breaches()),
	[](const ::testing::TestParamInfo<Breach> &info) { return std::string(info.param.name); });

// Before the welcome, a message that is no hello closes the player, and the
// host waits for another.
TEST_F(NetTest, AMalformedHelloClosesThePlayerAndTheHostWaitsOn)
{
	std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms(52, 1000), seatSettings(Strength::None));
	std::string problem;
	std::unique_ptr<NetConnection> peer = NetConnection::connect("127.0.0.1", host->match().port(), 5000, problem);
	NetConnection::Event event;
	ASSERT_TRUE(until(5, [&] { host->turn(1); return peer->poll(1, event); }));
	peer->send(NetProtocol::reliableChannel, {1, 'X', 'L', 'M', 'R', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true);
	EXPECT_TRUE(until(5, [&] {
		host->turn(1);
		return peer->poll(1, event) && event.kind == NetConnection::Event::Kind::Disconnected;
	}));
	EXPECT_NE(log.entries().find("WARNING: Disconnected a player: a hello message without the game's mark"),
		std::string::npos) << log.entries();
	EXPECT_EQ(host->match().state(), NetMatch::State::Waiting);
	// The next player is welcome.
	std::unique_ptr<NetSeat> joiner = NetSeat::join("127.0.0.1", host->match().port(), seatSettings(Strength::None));
	EXPECT_TRUE(until(5, [&] {
		host->turn(1);
		joiner->turn(1);
		return host->session() && joiner->session();
	}));
}
