// The network's messages: each kind written at its documented size and read
// back as the same value (a saved match with its text, within its limit); a
// handshake of another version read as far as every version writes it
// alike; the limit that grows with a long type name.

#include "net/NetMessage.h"
#include "net/NetProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
	NetMessage roundTrip(const NetMessage &message, size_t size)
	{
		const std::vector<uint8_t> bytes = message.encode();
		EXPECT_EQ(bytes.size(), size) << NetMessage::kindName(message.kind);
		NetMessage read;
		std::string problem;
		EXPECT_TRUE(NetMessage::decode(bytes.data(), bytes.size(), 1024, read, problem)) << problem;
		EXPECT_EQ(read.kind, message.kind);
		EXPECT_EQ(read.encode(), bytes);
		return read;
	}
}

TEST(MessageTest, EachKindReadsBackAtItsSize)
{
	NetMessage hello = roundTrip(NetMessage::hello(0x0123456789abcdefull), 15);
	EXPECT_EQ(hello.version, NetProtocol::version);
	EXPECT_EQ(hello.digest, 0x0123456789abcdefull);

	NetMessage welcome = roundTrip(NetMessage::welcome(7, 4294967295u, Side::White, 6000, 2147483647), 38);
	EXPECT_EQ(welcome.seed, 4294967295u);
	EXPECT_EQ(welcome.side, Side::White);
	EXPECT_EQ(welcome.rate, 6000);
	EXPECT_EQ(welcome.lastStep, 2147483647);
	EXPECT_EQ(welcome.token, 0u);
	NetMessage tokened = roundTrip(NetMessage::welcome(7, 1, Side::Black, 60, 100, 0xfedcba9876543210ull, 86400), 38);
	EXPECT_EQ(tokened.token, 0xfedcba9876543210ull);
	EXPECT_EQ(tokened.rejoinSeconds, 86400);

	// A hello shows the token it keeps, with or without a side asked for.
	NetMessage shown = NetMessage::hello(5);
	shown.token = 0x0102030405060708ull;
	EXPECT_EQ(roundTrip(shown, 23).token, 0x0102030405060708ull);
	NetMessage shownFor = NetMessage::helloFor(5, Side::Black);
	shownFor.token = 9;
	NetMessage readFor = roundTrip(shownFor, 24);
	EXPECT_EQ(readFor.token, 9u);
	EXPECT_TRUE(readFor.asksSide);
	EXPECT_EQ(readFor.side, Side::Black);
	for(uint8_t reason : {NetMessage::playersFull, NetMessage::tokenDiffers, NetMessage::matchTooLong})
		EXPECT_EQ(roundTrip(NetMessage::refuse(7, reason), 16).refusal, reason);

	EXPECT_EQ(roundTrip(NetMessage::refuse(7, NetMessage::versionDiffers | NetMessage::dataDiffers), 16).refusal, 3);

	const Order select = Order::select(Side::Black, CellRect{-100000, 100000, 0, 200000});
	EXPECT_EQ(roundTrip(NetMessage::ofOrder(select, 12), 23).order, select);
	const Order send = Order::send(Side::White, CellRect{1, 2, 3, 4});
	EXPECT_EQ(roundTrip(NetMessage::ofOrder(send, 0), 23).order, send);
	const Order own = Order::selectOwn(Side::Black, CellRect{5, 6, 7, 8});
	EXPECT_EQ(roundTrip(NetMessage::ofOrder(own, 9), 23).order, own);
	const Order type = Order::selectType(Side::Black, "Queen", true);
	NetMessage typed = roundTrip(NetMessage::ofOrder(type, 2147483647), 15);
	EXPECT_EQ(typed.order, type);
	EXPECT_EQ(typed.step, 2147483647);
	for(Order::Kind kind : {Order::Kind::StepBehaviour, Order::Kind::BuySpeed, Order::Kind::BuyBlock})
	{
		const Order order = Order::forType(kind, Side::White, "Knight");
		EXPECT_EQ(roundTrip(NetMessage::ofOrder(order, 3), 15).order, order);
	}
	EXPECT_EQ(roundTrip(NetMessage::ofOrder(Order::sellPawns(Side::Black), 3), 7).order, Order::sellPawns(Side::Black));

	NetMessage done = roundTrip(NetMessage::done(61, 4000000000u), 9);
	EXPECT_EQ(done.step, 61);
	EXPECT_EQ(done.sent, 4000000000u);
	EXPECT_EQ(roundTrip(NetMessage::ofHash(60, 0xfedcba9876543210ull), 13).hash, 0xfedcba9876543210ull);
	EXPECT_EQ(roundTrip(NetMessage::pause(5), 5).step, 5);
	EXPECT_EQ(roundTrip(NetMessage::resume(5), 5).kind, NetMessage::Kind::Resume);
	NetMessage end = roundTrip(NetMessage::end(900, 42, MatchResult::Draw), 14);
	EXPECT_EQ(end.hash, 42u);
	EXPECT_EQ(end.result, MatchResult::Draw);

	NetMessage watch = roundTrip(NetMessage::watch(0x0123456789abcdefull), 15);
	EXPECT_EQ(watch.version, NetProtocol::version);
	EXPECT_EQ(watch.digest, 0x0123456789abcdefull);
	EXPECT_TRUE(watch.isHandshake());
	EXPECT_EQ(roundTrip(NetMessage::refuse(7, NetMessage::watchersFull), 16).refusal, NetMessage::watchersFull);
	NetMessage complete = roundTrip(NetMessage::complete(2147483647), 5);
	EXPECT_EQ(complete.step, 2147483647);
	EXPECT_FALSE(complete.isHandshake());
}

// The watchers' messages are checked as the players' are: each length but
// its own, a negative step, a refusal for reasons no version gives and a
// kind past the last are refused with the reason.
TEST(MessageTest, TheWatchersMessagesAreRefusedWhenMalformed)
{
	struct Case {
		const char *name;
		std::vector<uint8_t> bytes;
		const char *problem;
	};
	std::vector<uint8_t> longWatch = NetMessage::watch(5).encode();
	longWatch.push_back(0);
	std::vector<uint8_t> longComplete = NetMessage::complete(5).encode();
	longComplete.push_back(0);
	std::vector<uint8_t> shortComplete = NetMessage::complete(5).encode();
	shortComplete.pop_back();
	std::vector<uint8_t> badRefusal = NetMessage::refuse(5, NetMessage::watchersFull).encode();
	badRefusal.back() = 128;
	const Case cases[] = {
		{"a long watch", longWatch, "a watch message of 16 bytes, not 15"},
		{"a long complete", longComplete, "a complete steps message of 6 bytes, not 5"},
		{"a short complete", shortComplete, "a complete steps message of 4 bytes, too short for its step"},
		{"a negative complete", NetMessage::complete(-1).encode(), "a complete steps message for the negative step -1"},
		{"an unknown refusal", badRefusal, "a refusal for unknown reasons 128"},
		{"a kind past the last", {13, 0, 0, 0, 0}, "a message of unknown kind 13"},
	};
	for(const Case &c : cases)
	{
		NetMessage read;
		std::string problem;
		EXPECT_FALSE(NetMessage::decode(c.bytes.data(), c.bytes.size(), 1024, read, problem)) << c.name;
		EXPECT_EQ(problem, c.problem) << c.name;
	}
}

// A later version's hello may be longer: what every version writes alike is
// read, enough to say what differs.
TEST(MessageTest, AnotherVersionsHandshakeIsReadAsFarAsItsVersionAndDigest)
{
	NetMessage hello = NetMessage::hello(99);
	hello.version = 7;
	std::vector<uint8_t> bytes = hello.encode();
	bytes.insert(bytes.end(), {1, 2, 3});
	NetMessage read;
	std::string problem;
	ASSERT_TRUE(NetMessage::decode(bytes.data(), bytes.size(), 1024, read, problem)) << problem;
	EXPECT_EQ(read.version, 7);
	EXPECT_EQ(read.digest, 99u);
	// This version's own is exact: 15 bytes, or 16 with the side it asks
	// for.
	hello.version = NetProtocol::version;
	bytes = hello.encode();
	bytes.push_back(1);
	ASSERT_TRUE(NetMessage::decode(bytes.data(), bytes.size(), 1024, read, problem)) << problem;
	EXPECT_TRUE(read.asksSide);
	EXPECT_EQ(read.side, Side::Black);
	EXPECT_EQ(read.encode(), NetMessage::helloFor(99, Side::Black).encode());
	EXPECT_FALSE(NetMessage::hello(99).asksSide);
	bytes.back() = 2;
	EXPECT_FALSE(NetMessage::decode(bytes.data(), bytes.size(), 1024, read, problem));
	EXPECT_EQ(problem, "a side 2 that is neither White (0) nor Black (1)");
	bytes.back() = 0;
	bytes.push_back(0);
	EXPECT_FALSE(NetMessage::decode(bytes.data(), bytes.size(), 1024, read, problem));
	EXPECT_EQ(problem, "a hello message of 17 bytes, not 15, 16, 23 or 24");
	// A token of 0 is none any host gives.
	bytes = NetMessage::hello(99).encode();
	bytes.insert(bytes.end(), 8, 0);
	EXPECT_FALSE(NetMessage::decode(bytes.data(), bytes.size(), 1024, read, problem));
	EXPECT_EQ(problem, "a hello with the token 0, which no player is given");
}

// Type names travel whole: the limit is 1,024 bytes, or 64 more than the
// longest name; a name with a blank is no type's.
TEST(MessageTest, TheLimitGrowsWithTheLongestTypeName)
{
	EXPECT_EQ(NetMessage::limitFor(6), 1024u);
	EXPECT_EQ(NetMessage::limitFor(2000), 2064u);
	const Order longName = Order::forType(Order::Kind::BuySpeed, Side::White, std::string(2000, 'Q'));
	const std::vector<uint8_t> bytes = NetMessage::ofOrder(longName, 1).encode();
	NetMessage read;
	std::string problem;
	EXPECT_FALSE(NetMessage::decode(bytes.data(), bytes.size(), 1024, read, problem));
	EXPECT_EQ(problem, "a message of 2009 bytes, more than the limit of 1024");
	EXPECT_TRUE(NetMessage::decode(bytes.data(), bytes.size(), NetMessage::limitFor(2000), read, problem)) << problem;
	EXPECT_EQ(read.order, longName);
	EXPECT_EQ(NetMessage::orderProblem(Order::forType(Order::Kind::BuySpeed, Side::White, "Two words")),
		"a type name that is no word");
	EXPECT_EQ(NetMessage::orderProblem(Order::selectType(Side::White, "", false)), "a type name that is no word");
}

// A saved match carries the welcome's fields and the save's text to the end
// of the message, under the limit the reader gives: the text whole, the
// fields checked as a welcome's, nothing shorter than a welcome and one
// byte, nothing over the limit.
TEST(MessageTest, ASavedMatchCarriesItsTextWithinTheLimit)
{
	const std::string text = "velmor-save 1\ndata 0000000000000007\nseed 9\n";
	const NetMessage saved = NetMessage::saved(7, 9, Side::Black, 60, 4000, text);
	const std::vector<uint8_t> bytes = saved.encode();
	ASSERT_EQ(bytes.size(), 38 + text.size());
	NetMessage read;
	std::string problem;
	ASSERT_TRUE(NetMessage::decode(bytes.data(), bytes.size(), NetProtocol::savedMatchLimit, read, problem)) << problem;
	EXPECT_TRUE(read.isHandshake());
	EXPECT_EQ(read.kind, NetMessage::Kind::Saved);
	EXPECT_EQ(read.save, text);
	EXPECT_EQ(read.seed, 9u);
	EXPECT_EQ(read.side, Side::Black);
	EXPECT_EQ(read.lastStep, 4000);
	EXPECT_EQ(read.encode(), bytes);

	const struct {
		std::vector<uint8_t> bytes;
		size_t limit;
		const char *problem;
	} faults[] = {
		{std::vector<uint8_t>(bytes.begin(), bytes.begin() + 38), 1024, "a saved match message of 38 bytes, too short "
			"for a save"},
		{bytes, bytes.size() - 1, "a message of 81 bytes, more than the limit of 80"},
		{[&] { std::vector<uint8_t> b = bytes; b[19] = 2; return b; }(), 1024,
			"a side 2 that is neither White (0) nor Black (1)"},
		{[&] { std::vector<uint8_t> b = bytes; b[20] = 0; b[21] = 0; return b; }(), 1024,
			"a pace of 0 steps a second, not 1 to 6000"},
		{[&] { std::vector<uint8_t> b = bytes; b[37] = 0x80; return b; }(), 1024,
			"a wait for a rejoin of -2147483648 seconds, not 0 to 86400"},
	};
	for(const auto &fault : faults)
	{
		EXPECT_FALSE(NetMessage::decode(fault.bytes.data(), fault.bytes.size(), fault.limit, read, problem));
		EXPECT_EQ(problem, fault.problem);
	}
}
