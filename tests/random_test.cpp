// The match's own generator: a seed must play the same match it played when
// the game drew from the C library's rand(), so a Random yields exactly that
// sequence, and it keeps its state to itself.

#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {
	// The edges of the seed range, where a conversion or a special case would
	// show (the C library plays seed 0 as seed 1), and a spread of others.
	std::vector<uint32_t> seedsToTry()
	{
		std::vector<uint32_t> seeds = {0u, 1u, 2u, 7u, 0x7fffffffu, 0x80000000u, 0x80000001u, 0xfffffffeu,
			0xffffffffu};
		for(uint32_t k = 0; seeds.size() < 50; ++k)
			seeds.push_back(12345u + k * 87654321u);
		return seeds;
	}

	std::vector<int> randAfterSrand(uint32_t seed, int count)
	{
		std::srand(seed);
		std::vector<int> draws;
		for(int i = 0; i < count; ++i)
			draws.push_back(std::rand());
		return draws;
	}

	const int drawsPerSeed = 5000;
}

TEST(RandomTest, YieldsRandsSequenceAfterSrandForEverySeed)
{
	const std::vector<uint32_t> seeds = seedsToTry();
	ASSERT_EQ(seeds.size(), 50u);
	for(uint32_t seed : seeds)
	{
		SCOPED_TRACE("seed " + std::to_string(seed));
		const std::vector<int> expected = randAfterSrand(seed, drawsPerSeed);
		Random random(seed);
		for(int i = 0; i < drawsPerSeed; ++i)
		{
			int32_t drawn = random.next();
			ASSERT_EQ(drawn, expected[i]) << "draw " << i;
			ASSERT_GE(drawn, 0);
			ASSERT_LE(drawn, RAND_MAX);
		}
	}
}

// Seeds 0 and 1 play the same sequence, as they do with srand(); any two
// other seeds differ.
TEST(RandomTest, SeedZeroPlaysAsSeedOneAndOtherSeedsDiffer)
{
	Random zero(0), one(1), two(2);
	bool twoDiffers = false;
	for(int i = 0; i < 100; ++i)
	{
		int32_t fromOne = one.next();
		EXPECT_EQ(zero.next(), fromOne) << "draw " << i;
		twoDiffers = twoDiffers || two.next() != fromOne;
	}
	EXPECT_TRUE(twoDiffers);
}

TEST(RandomTest, BelowIsTheNextDrawModuloTheBound)
{
	const int32_t bounds[] = {1, 2, 5, 100, 200, 280, 1000, 65536, RAND_MAX};
	for(uint32_t seed : {0u, 4711u, 0xffffffffu})
	{
		Random drawn(seed);
		Random plain(seed);
		for(int round = 0; round < 200; ++round)
			for(int32_t bound : bounds)
			{
				int32_t value = drawn.below(bound);
				EXPECT_EQ(value, plain.next() % bound) << "seed " << seed << " bound " << bound;
				EXPECT_GE(value, 0);
				EXPECT_LT(value, bound);
			}
	}
}

// Two generators, and the C library's own, each go their own way however
// their draws interleave.
TEST(RandomTest, KeepsItsStateToItself)
{
	const std::vector<int> sequenceOf5 = randAfterSrand(5, 3000);
	const std::vector<int> sequenceOf9 = randAfterSrand(9, 3000);
	const std::vector<int> sequenceOf11 = randAfterSrand(11, 3000);

	std::srand(11);
	Random five(5);
	Random nine(9);
	Random fiveAgain(5);
	for(int i = 0; i < 3000; ++i)
	{
		ASSERT_EQ(five.next(), sequenceOf5[i]) << "draw " << i;
		ASSERT_EQ(std::rand(), sequenceOf11[i]) << "draw " << i;
		ASSERT_EQ(nine.next(), sequenceOf9[i]) << "draw " << i;
		// A late twin starts from the beginning, whatever its elder drew.
		if(i % 2 == 0)
		{
			ASSERT_EQ(fiveAgain.next(), sequenceOf5[i / 2]) << "draw " << i;
		}
	}
}

// Matches played side by side on threads each get their seed's sequence.
TEST(RandomTest, GeneratorsOnSeveralThreadsDoNotDisturbEachOther)
{
	const uint32_t seeds[] = {1u, 2u, 3u, 4u};
	const int count = 50000;
	std::vector<std::vector<int>> expected;
	for(uint32_t seed : seeds)
		expected.push_back(randAfterSrand(seed, count));

	std::vector<std::vector<int>> drawn(4);
	std::vector<std::thread> threads;
	for(size_t t = 0; t < 4; ++t)
		threads.emplace_back([&, t] {
			Random random(seeds[t]);
			for(int i = 0; i < count; ++i)
				drawn[t].push_back(random.next());
		});
	for(std::thread &thread : threads)
		thread.join();
	for(size_t t = 0; t < 4; ++t)
		EXPECT_EQ(drawn[t], expected[t]) << "seed " << seeds[t];
}

// A generator's state, handed to another generator of any seed, plays on
// with the very draws the first one gives, from any point of its sequence;
// the state of a fresh generator is the one srand() sets up.
TEST(RandomTest, AStateHandedOverPlaysOnWithTheSameDraws)
{
	for(uint32_t seed : {0u, 1u, 4711u, 0xffffffffu})
		for(int drawn : {0, 1, 2, 30, 31, 32, 1000, 12345})
		{
			SCOPED_TRACE("seed " + std::to_string(seed) + " after " + std::to_string(drawn) + " draws");
			Random original(seed);
			for(int i = 0; i < drawn; ++i)
				original.next();
			const Random::State state = original.state();
			ASSERT_GE(state.rear, 0);
			ASSERT_LT(state.rear, Random::stateWords);
			Random taken(seed + 99);
			taken.restore(state);
			EXPECT_EQ(taken.state(), state);
			const std::vector<int> expected = randAfterSrand(seed, drawn + 3000);
			for(int i = 0; i < 3000; ++i)
				ASSERT_EQ(taken.next(), expected[static_cast<size_t>(drawn + i)]) << "draw " << i;
			for(int i = 0; i < 3000; ++i)
				original.next();
			EXPECT_EQ(taken.state(), original.state());
		}
}

// A position outside the generator's words is no state of it: the generator
// keeps its own.
TEST(RandomTest, AStateWithTheRearOutsideItsWordsIsNotTaken)
{
	Random random(3);
	const Random::State before = random.state();
	Random::State broken = before;
	for(int32_t rear : {-1, Random::stateWords, 1000})
	{
		broken.rear = rear;
		broken.words[0] += 1;
		random.restore(broken);
		EXPECT_EQ(random.state(), before);
	}
}
