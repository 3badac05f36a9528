// Every kind of order the match knows travels whole wherever orders go: the
// network's messages, a recording's lines and a save's orders, each kind
// with every field it carries set, and both ways of each flag it has. The
// kinds come from the order type itself, so a kind added later is tried
// here without a word of this file changed.

#include "support/TestSupport.h"

#include "content/DataDigest.h"
#include "match/Match.h"
#include "net/NetMessage.h"
#include "session/MatchSession.h"
#include "session/ReplayFormat.h"
#include "session/SaveFile.h"
#include "session/SaveFormat.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
	// The orders of the kind a side can give, every field the kind carries
	// filled with a value no other field would hold, and each flag both
	// ways.
	std::vector<Order> samplesOf(Order::Kind kind, Side side)
	{
		Order order;
		order.kind = kind;
		order.side = side;
		if(order.carries(Order::TypeName))
			order.typeName = "Knight";
		if(order.carries(Order::Cells))
			order.cells = CellRect{-3, 17, 250, 4};
		if(order.carries(Order::Group))
			order.group = Order::lastGroup - 2;
		std::vector<Order> samples{order};
		for(Order::Field flag : {Order::Keep, Order::OrClears})
		{
			if(!order.carries(flag))
				continue;
			std::vector<Order> both;
			for(Order sample : samples)
			{
				both.push_back(sample);
				(flag == Order::Keep ? sample.keep : sample.clears) = true;
				both.push_back(sample);
			}
			samples = both;
		}
		return samples;
	}

	std::vector<Order> everyOrder(Side side)
	{
		std::vector<Order> orders;
		for(size_t k = 0; k < Order::kindCount; ++k)
			for(const Order &order : samplesOf(static_cast<Order::Kind>(k), side))
				orders.push_back(order);
		return orders;
	}

	ReplayRecord recordOf(int32_t step, const Order &order)
	{
		ReplayRecord record;
		record.step = step;
		record.order = order;
		return record;
	}

	std::string described(const Order &order)
	{
		return ReplayFormat::line(recordOf(0, order));
	}

	class OrderKindsTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here = std::make_unique<test::InDirectory>(dir.path());
		}

		std::unique_ptr<MatchSession> start()
		{
			std::string problem;
			std::unique_ptr<Match> match = Match::load(11, problem);
			EXPECT_TRUE(match) << problem;
			return std::make_unique<MatchSession>(std::move(match));
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
	};
}

TEST(OrderKindWordsTest, EveryKindHasItsOwnWord)
{
	for(size_t a = 0; a < Order::kindCount; ++a)
	{
		const char *word = ReplayFormat::kindWord(static_cast<Order::Kind>(a));
		Order::Kind read = Order::Kind::Count;
		ASSERT_TRUE(ReplayFormat::kindForWord(word, read)) << word;
		EXPECT_EQ(static_cast<size_t>(read), a) << word;
	}
}

TEST(OrderKindMessagesTest, EveryKindTravelsThroughTheNetworksMessages)
{
	for(Side side : {Side::White, Side::Black})
		for(const Order &order : everyOrder(side))
		{
			const std::vector<uint8_t> bytes = NetMessage::ofOrder(order, 4242).encode();
			NetMessage read;
			std::string problem;
			ASSERT_TRUE(NetMessage::decode(bytes.data(), bytes.size(), 1024, read, problem))
				<< described(order) << ": " << problem;
			EXPECT_EQ(read.kind, NetMessage::Kind::Order);
			EXPECT_EQ(read.step, 4242);
			EXPECT_EQ(read.order, order) << described(order) << " came as " << described(read.order);
			EXPECT_EQ(read.encode(), bytes) << described(order);

			// Any byte more or less is refused for its length, never read as
			// another order.
			std::vector<uint8_t> longer = bytes;
			longer.push_back(1);
			EXPECT_FALSE(NetMessage::decode(longer.data(), longer.size(), 1024, read, problem)) << described(order);
			const std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 1);
			EXPECT_FALSE(NetMessage::decode(shorter.data(), shorter.size(), 1024, read, problem)) << described(order);
		}
}

TEST_F(OrderKindsTest, EveryKindTravelsThroughARecordingsLines)
{
	std::unique_ptr<MatchSession> session = start();
	for(const Order &order : everyOrder(Side::Black))
	{
		const std::string line = ReplayFormat::line(recordOf(31, order));
		Order read;
		const std::string problem = ReplayFormat::readOrder(test::words(line), 1, session->match().chessSet(), read);
		EXPECT_EQ(problem, "") << line;
		EXPECT_EQ(read, order) << line << " read as " << described(read);
	}
}

// Both where a save keeps orders: those due at later steps, and the history
// of those already applied.
TEST_F(OrderKindsTest, EveryKindTravelsThroughASave)
{
	std::unique_ptr<MatchSession> session = start();
	session->seatPlayer(Side::White);
	const std::vector<Order> orders = everyOrder(Side::White);
	for(size_t k = 0; k < orders.size(); ++k)
		ASSERT_TRUE(session->giveAt(orders[k], 2 + static_cast<int32_t>(k % 2))) << described(orders[k]);
	session->advance();
	session->advance();
	session->advance();
	for(size_t k = 0; k < orders.size(); ++k)
		ASSERT_TRUE(session->giveAt(orders[k], 10 + static_cast<int32_t>(k))) << described(orders[k]);

	const std::string text = SaveFormat::text(*session, SaveView(), dataDigest());
	LoadedSave loaded = loadSaveText(text, "kinds.velmor-save", "Resources");
	ASSERT_TRUE(loaded.session) << loaded.problem;

	const MatchSession::State state = loaded.session->state();
	ASSERT_EQ(state.waiting.size(), orders.size());
	for(size_t k = 0; k < orders.size(); ++k)
	{
		EXPECT_EQ(state.waiting[k].step, 10 + static_cast<int32_t>(k));
		EXPECT_EQ(state.waiting[k].order, orders[k]) << described(orders[k]);
	}
	std::vector<Order> applied;
	for(const ReplayRecord &record : loaded.session->history())
		if(record.kind == ReplayRecord::Kind::Order)
			applied.push_back(record.order);
	std::vector<Order> given;
	for(size_t k = 0; k < orders.size(); k += 2)
		given.push_back(orders[k]);
	for(size_t k = 1; k < orders.size(); k += 2)
		given.push_back(orders[k]);
	ASSERT_EQ(applied.size(), given.size());
	for(size_t k = 0; k < given.size(); ++k)
		EXPECT_EQ(applied[k], given[k]) << described(given[k]) << " came back as " << described(applied[k]);
}
