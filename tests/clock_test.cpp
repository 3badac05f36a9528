/*
 * Checks that a PausableClock counts running time and leaves out paused time. Most tests hand it a
 * function that reads one shared time value, which they move forward by hand between calls, so the
 * expected sums are exact and nothing waits. The fixture resets that value before each test, and
 * it must be set before a clock is built, because the clock counts from its construction. The last
 * test uses the library's time instead.
 */
#include "foundation/PausableClock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {
	// A hand-moved time source: the clock reads it instead of the library's.
	sf::Time fakeNow;

	sf::Time readFakeNow()
	{
		return fakeNow;
	}

	class ClockTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			// Not zero: the clock must count from its own start, not from
			// whatever the time source began at.
			fakeNow = sf::seconds(1000.f);
		}

		static void pass(float seconds)
		{
			fakeNow += sf::seconds(seconds);
		}
	};
}

TEST_F(ClockTest, PausedStretchIsLeftOut)
{
	PausableClock clock(&readFakeNow);
	pass(10.f);
	clock.pause();
	pass(5.f);
	clock.resume();
	pass(3.f);

	EXPECT_EQ(clock.elapsed(), sf::seconds(13.f));
}

TEST_F(ClockTest, PausedValueStaysTheSame)
{
	PausableClock clock(&readFakeNow);
	pass(4.25f);
	clock.pause();
	const sf::Time first = clock.elapsed();
	pass(60.f);
	EXPECT_EQ(first, sf::seconds(4.25f));
	EXPECT_EQ(clock.elapsed(), first);
	EXPECT_EQ(clock.elapsed(), first);
}

// The second pause comes 5 seconds in but must not move the stopping point from 2. After the
// resume, 1 more second gives 3.
TEST_F(ClockTest, SecondPauseBanksNothingTwice)
{
	PausableClock clock(&readFakeNow);
	pass(2.f);
	clock.pause();
	pass(3.f);
	clock.pause();
	EXPECT_EQ(clock.elapsed(), sf::seconds(2.f));

	clock.resume();
	pass(1.f);
	EXPECT_EQ(clock.elapsed(), sf::seconds(3.f));
}

TEST_F(ClockTest, ResumeOnARunningClockChangesNothing)
{
	PausableClock clock(&readFakeNow);
	pass(4.f);
	clock.resume();
	EXPECT_EQ(clock.elapsed(), sf::seconds(4.f));
	pass(1.f);
	EXPECT_EQ(clock.elapsed(), sf::seconds(5.f));
}

TEST_F(ClockTest, RunsFromConstructionWithoutAResume)
{
	PausableClock clock(&readFakeNow);
	EXPECT_EQ(clock.elapsed(), sf::Time::Zero);
	pass(.25f);
	EXPECT_EQ(clock.elapsed(), sf::seconds(.25f));
}

TEST_F(ClockTest, SeveralPausesAddUp)
{
	PausableClock clock(&readFakeNow);
	// 1.5 + .5 + 2 = 4, while the 300 seconds spent paused must not show.
	const float running[] = {1.5f, .5f, 2.f};
	for(float stretch : running)
	{
		pass(stretch);
		clock.pause();
		pass(100.f);
		clock.resume();
	}
	EXPECT_EQ(clock.elapsed(), sf::seconds(4.f));
}

TEST(ClockOnLibraryTime, StartsNearZeroAndGrowsAtOnce)
{
	PausableClock clock;
	const sf::Time first = clock.elapsed();
	EXPECT_GE(first, sf::Time::Zero);
	EXPECT_LT(first, sf::seconds(1.f));

	// Spin, not sleep: the very next microseconds must show.
	const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	sf::Time later = first;
	// The time limit turns a clock that stands still into a failed check below instead of an
	// endless loop.
	while(later == first && std::chrono::steady_clock::now() < giveUp)
		later = clock.elapsed();
	EXPECT_GT(later, first);
}
