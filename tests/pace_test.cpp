// The steady pace of a match against an opponent: 60 steps a second of
// playing time at any frame rate, on a clock of the test's own; at most 8
// steps a frame, so a stalled machine catches up over the next frames; no step
// while paused or while the opening help picture is shown; and the default
// game's one step a frame, as ever.

#include "PanelGame.h"

#include "app/Game.h"
#include "commander/Strength.h"
#include "screen/SteadySteps.h"

using namespace paneltest;

namespace {
	int64_t fakeTime = 0;
	int64_t fakeClock()
	{
		return fakeTime;
	}

	class Pace : public PanelGame {
	protected:
		// A frame after that many microseconds; gives the steps it made.
		int32_t frameAfter(int64_t micros)
		{
			fakeTime += micros;
			const int32_t before = match->steps();
			screen->update();
			return match->steps() - before;
		}
	};
}

TEST_F(Pace, SixtyStepsASecondAtThirtySixtyAndOneHundredFortyFourFramesASecond)
{
	for(int fps : {30, 60, 144})
	{
		SCOPED_TRACE(std::to_string(fps) + " frames a second");
		build();
		screen->playSteadily(&fakeClock);
		send(keyPress(sf::Keyboard::Slash));
		// The first frame starts the pace.
		fakeTime = 1000000;
		screen->update();
		const int32_t first = match->steps();
		int32_t most = 0, least = 1 << 30;
		// Ten seconds of frames, the microseconds of each frame counted so
		// that no rounding piles up.
		for(int frame = 1; frame <= 10 * fps; ++frame)
		{
			const int64_t at = 1000000 + int64_t(frame) * 1000000 / fps;
			const int32_t made = frameAfter(at - fakeTime);
			most = std::max(most, made);
			least = std::min(least, made);
		}
		EXPECT_EQ(match->steps() - first, 600);
		// Several in a slow frame, none in a fast one; a frame a microsecond
		// short of its share leaves its step to the next.
		EXPECT_EQ(most, fps == 30 ? 3 : fps == 60 ? 2 : 1);
		EXPECT_EQ(least, fps == 30 ? 1 : 0);
		// The playing time is the match's steps.
		EXPECT_EQ(screen->playingTime(), sf::microseconds(int64_t(match->steps()) * 1000000 / 60));
	}
}

TEST_F(Pace, TheMatchWaitsForTheOpeningHelpAndThePauseAndCatchesUpEightStepsAFrame)
{
	build();
	screen->playSteadily(&fakeClock);
	fakeTime = 0;
	// The help picture shown at the start holds the match, however long.
	for(int frame = 0; frame < 100; ++frame)
		EXPECT_EQ(frameAfter(1000000), 0);
	// Closed, the next frame starts the pace: its first step comes a
	// sixtieth of a second later.
	send(keyPress(sf::Keyboard::Slash));
	EXPECT_EQ(frameAfter(1000), 0);
	EXPECT_EQ(frameAfter(1000000 / 60), 0);
	EXPECT_EQ(frameAfter(1), 1);

	// Paused from the key on, no step; resumed, the paused time does not
	// count.
	send(keyPress(sf::Keyboard::Space));
	EXPECT_EQ(frameAfter(5000000), 0);
	send(keyPress(sf::Keyboard::Space));
	EXPECT_EQ(frameAfter(1000000 / 60 + 1), 1);

	// A frame a second late: 60 steps due, made 8 a frame.
	const int32_t before = match->steps();
	EXPECT_EQ(frameAfter(1000000), SteadySteps::mostPerFrame);
	int frames = 1;
	while(match->steps() - before < 60 && frames < 20)
	{
		EXPECT_LE(frameAfter(0), SteadySteps::mostPerFrame);
		++frames;
	}
	EXPECT_EQ(match->steps() - before, 60);
	EXPECT_EQ(frames, 8);

	// The help shown again later does not hold the match.
	send(keyPress(sf::Keyboard::Slash));
	EXPECT_EQ(frameAfter(1000000 / 30 + 1), 2);
}

TEST_F(Pace, WithoutAnOpponentAFrameIsAStepAsEver)
{
	build();
	fakeTime = 0;
	for(int64_t wait : {0, 1000, 1000000, 5000000})
		EXPECT_EQ(frameAfter(wait), 1) << wait;
	EXPECT_FALSE(screen->steady());
}

TEST_F(Pace, AnOpponentsMatchIsPlayedSteadily)
{
	build();
	Game plain(seed);
	EXPECT_FALSE(plain.screen()->steady());
	Game against(seed);
	against.opponent(Strength::Easy, &fakeClock);
	EXPECT_TRUE(against.screen()->steady());
}
