// Saves in the game: F5 saves to saves/ with a message and a log entry, F9
// loads the newest save with its view, F2 twice starts a new match; a save
// that cannot be written or a save refused says so and the match on screen
// goes on; a match loaded, paused or not, goes on as the one saved; a
// recording goes on across a load as one replay; and --load refuses a save
// before the window opens.

#include "app/Game.h"
#include "app/GameOptions.h"
#include "app/GameWindow.h"
#include "app/RecordingTarget.h"
#include "app/SaveKeys.h"
#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "match/Match.h"
#include "match/MatchStats.h"
#include "match/StateHash.h"
#include "net/NetAddress.h"
#include "screen/KeyState.h"
#include "screen/MatchScreen.h"
#include "screen/ScreenLayout.h"
#include "screen/panel/ControlPanel.h"
#include "session/MatchSession.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayReader.h"
#include "session/SaveFile.h"
#include "support/Events.h"
#include "support/SharedContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
	namespace fs = std::filesystem;
	using test::keyPress;
	using test::mouseWheel;

	bool noKeys(sf::Keyboard::Key)
	{
		return false;
	}

	// The times the games read, set by the tests: a steady clock of its own
	// for each of two windows, in microseconds, which paces a match against
	// an opponent and times F2's two presses; and the local time.
	int64_t steadyTimes[2] = {0, 0};
	std::time_t localTime = 1765000000;

	int64_t firstClock()
	{
		return steadyTimes[0];
	}

	int64_t secondClock()
	{
		return steadyTimes[1];
	}

	// A frame's worth of time: a step of a match played steadily.
	const int64_t frameTime = 1000000 / 60 + 1;

	std::time_t localNow()
	{
		return localTime;
	}

	// The game's window without its window: the game it shows, its events
	// and its save keys.
	class SaveGameTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here.reset(new test::InDirectory(dir.path()));
			keyIsPressed = &noKeys;
			steadyTimes[0] = steadyTimes[1] = 0;
			localTime = 1765000000;
		}

		void TearDown() override
		{
			keyIsPressed = &sf::Keyboard::isKeyPressed;
		}

		// A game of the seed, on the first or the second clock. Against an
		// opponent the match is played steadily, and only once the help
		// picture is closed: it is closed at once.
		std::unique_ptr<GameWindow> start(uint32_t seed, const GameOptions &options = GameOptions(), int clock = 0)
		{
			const SteadyTime::Source source = clock == 0 ? &firstClock : &secondClock;
			std::unique_ptr<GameWindow> window(new GameWindow);
			window->saveKeys = SaveKeys(options, source, &localNow);
			window->game.reset(new Game(seed));
			EXPECT_TRUE(window->game->screen()) << window->game->problem();
			window->game->opponent(options.opponent, source);
			if(options.opponent != Strength::None)
				press(*window, sf::Keyboard::Slash);
			return window;
		}

		// Frames a sixtieth of a second apart on the window's clock.
		static void frames(GameWindow &window, int count, int clock = 0)
		{
			for(int i = 0; i < count; ++i)
			{
				steadyTimes[clock] += frameTime;
				window.game->screen()->update();
			}
		}

		static int32_t steps(const GameWindow &window)
		{
			return window.game->match()->steps();
		}

		static void press(GameWindow &window, sf::Keyboard::Key key)
		{
			window.handleEvent(keyPress(key));
		}

		// What the log gained while the call ran, one entry a line.
		template<class Call>
		std::vector<std::string> logged(Call call)
		{
			const std::string before = log.entries();
			call();
			// Each entry starts with its line break.
			std::vector<std::string> entries = test::lines(log.entries().substr(before.size()));
			if(!entries.empty() && entries.front().empty())
				entries.erase(entries.begin());
			return entries;
		}

		std::string message(GameWindow &window)
		{
			return window.game->screen()->panel().messageText().getString().toAnsiString();
		}

		std::string savePath(uint32_t seed, int32_t step, const std::string &copy = "")
		{
			return "saves/" + saveName(seed, step, copy);
		}

		// The save's file name, as the words over the board give it.
		std::string saveName(uint32_t seed, int32_t step, const std::string &copy = "")
		{
			return RecordingTarget::baseName(localTime, seed) + "-step-" + std::to_string(step) + copy
				+ ".velmor-save";
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		test::LogCapture log;
	};
}

// F5: a save under saves/, named by the local time, the seed and the step
// (a second one of the same moment counts on), told over the board and in
// the log; the file is the match as it stands.
TEST_F(SaveGameTest, F5SavesToSavesNamedLikeARecording)
{
	std::unique_ptr<GameWindow> window = start(5);
	frames(*window, 100);
	EXPECT_EQ(logged([&] { press(*window, sf::Keyboard::F5); }),
		(std::vector<std::string>{"INFO:    Pressed key", "INFO:    Saved the match to " + savePath(5, 100)}));
	EXPECT_EQ(message(*window), "Saved to " + saveName(5, 100));
	EXPECT_EQ(window->game->screen()->panel().messageText().getFillColor(), sf::Color::White);
	press(*window, sf::Keyboard::F5);
	EXPECT_EQ(message(*window), "Saved to " + saveName(5, 100, "-2"));

	for(const std::string &path : {savePath(5, 100), savePath(5, 100, "-2")})
	{
		LoadedSave loaded = loadSave(path, "Resources");
		ASSERT_TRUE(loaded.session) << loaded.problem;
		EXPECT_TRUE(loaded.session->match().state() == window->game->match()->state());
	}
	// The match went on as if nothing happened.
	frames(*window, 5);
	EXPECT_EQ(window->game->match()->steps(), 105);
}

// A save that cannot be written (saves/ is a file, which stops any user):
// a WARNING entry and a message, and the match plays on.
TEST_F(SaveGameTest, ASaveThatCannotBeWrittenSaysSoAndTheMatchGoesOn)
{
	test::writeFile(dir / "saves", "not a folder\n");
	std::unique_ptr<GameWindow> window = start(5);
	frames(*window, 30);
	const Game *before = window->game.get();
	EXPECT_EQ(logged([&] { press(*window, sf::Keyboard::F5); }),
		(std::vector<std::string>{"INFO:    Pressed key",
			"WARNING: Cannot make the folder saves/ for the save; the match is not saved"}));
	EXPECT_EQ(message(*window), "The match was not saved: see Velmor.log");
	EXPECT_EQ(window->game->screen()->panel().messageText().getFillColor(), sf::Color::Red);
	EXPECT_EQ(window->game.get(), before);
	frames(*window, 10);
	EXPECT_EQ(window->game->match()->steps(), 40);
	EXPECT_EQ(test::readFile(dir / "saves"), "not a folder\n");
}

// F9: the newest save comes back whole: its match, its sides, its opponent,
// its view (zoom, place, help, pause) and its playing time.
TEST_F(SaveGameTest, F9LoadsTheNewestSaveWithItsView)
{
	GameOptions options;
	options.opponent = Strength::Hard;
	std::unique_ptr<GameWindow> window = start(9, options);
	frames(*window, 400);
	window->handleEvent(mouseWheel(3, 300, 200));
	press(*window, sf::Keyboard::Space);
	MatchScreen &saved = *window->game->screen();
	const SaveView view = saved.saveView();
	const MatchState state = window->game->match()->state();
	const int32_t savedStep = steps(*window);
	ASSERT_GT(savedStep, 350);
	press(*window, sf::Keyboard::F5);

	// An older save beside it is not the one loaded.
	localTime -= 3600;
	press(*window, sf::Keyboard::Space);
	frames(*window, 200);
	const int32_t olderStep = steps(*window);
	press(*window, sf::Keyboard::F5);
	fs::last_write_time(savePath(9, olderStep), fs::last_write_time(savePath(9, olderStep)) - std::chrono::hours(1));
	localTime += 3600;
	frames(*window, 100);
	window->handleEvent(mouseWheel(-3, 300, 200));

	const std::vector<std::string> entries = logged([&] { press(*window, sf::Keyboard::F9); });
	ASSERT_GE(entries.size(), 2u);
	EXPECT_EQ(entries.back(), "INFO:    Loaded the save " + savePath(9, savedStep));
	const MatchScreen &loaded = *window->game->screen();
	EXPECT_EQ(message(*window), "Loaded " + saveName(9, savedStep));
	EXPECT_TRUE(window->game->match()->state() == state);
	EXPECT_TRUE(window->game->session()->hasOpponent());
	EXPECT_TRUE(loaded.steady());
	EXPECT_TRUE(loaded.paused());
	EXPECT_FALSE(loaded.helpShown());
	EXPECT_EQ(loaded.view().zoomLevel(), 3);
	EXPECT_EQ(loaded.view().position(), sf::Vector2f(view.x, view.y));
	EXPECT_EQ(loaded.controlledSide(), Side::White);
	// The playing time goes on from the save's; paused, it stands.
	EXPECT_GE(loaded.playingTime().asMilliseconds(), view.playingMilliseconds);
	EXPECT_LT(loaded.playingTime().asMilliseconds(), view.playingMilliseconds + 1000);
	frames(*window, 20);
	EXPECT_EQ(steps(*window), savedStep);
	// Resumed, it plays on at its steady pace.
	press(*window, sf::Keyboard::Space);
	frames(*window, 20);
	EXPECT_GE(steps(*window), savedStep + 18);
}

// Saved while paused and right after a sale, loaded, and both resumed: the
// loaded match plays as the one that went on, step for step, its opponent
// included. Each window has a clock of its own, and the two are compared
// at every step both made.
TEST_F(SaveGameTest, AMatchSavedWhilePausedGoesOnAsTheOneThatWasNot)
{
	GameOptions options;
	options.opponent = Strength::Normal;
	std::unique_ptr<GameWindow> straight = start(13, options, 0);
	frames(*straight, 700, 0);
	press(*straight, sf::Keyboard::Space);
	straight->game->screen()->runCommand("select_all");
	press(*straight, sf::Keyboard::Delete);
	const int32_t savedStep = steps(*straight);
	press(*straight, sf::Keyboard::F5);
	ASSERT_TRUE(fs::exists(savePath(13, savedStep)));

	std::unique_ptr<GameWindow> loaded = start(14, GameOptions(), 1);
	press(*loaded, sf::Keyboard::F9);
	ASSERT_EQ(loaded->game->match()->seed(), 13u);
	EXPECT_TRUE(loaded->game->screen()->paused());
	EXPECT_EQ(loaded->game->match()->money(Side::White), straight->game->match()->money(Side::White));
	for(GameWindow *window : {straight.get(), loaded.get()})
		press(*window, sf::Keyboard::Space);

	std::map<int32_t, uint64_t> straightHashes, loadedHashes;
	for(int i = 0; i < 1500; ++i)
	{
		frames(*straight, 1, 0);
		frames(*loaded, 1, 1);
		straightHashes[steps(*straight)] = stateHash(*straight->game->match());
		loadedHashes[steps(*loaded)] = stateHash(*loaded->game->match());
	}
	size_t compared = 0;
	for(const auto &step : loadedHashes)
		if(straightHashes.count(step.first))
		{
			ASSERT_EQ(step.second, straightHashes[step.first]) << "step " << step.first;
			++compared;
		}
	EXPECT_GT(compared, 1400u);
	// Brought to the same step, the two are the same match.
	while(steps(*straight) < steps(*loaded))
		frames(*straight, 1, 0);
	while(steps(*loaded) < steps(*straight))
		frames(*loaded, 1, 1);
	EXPECT_TRUE(loaded->game->match()->state() == straight->game->match()->state());
}

// A match saved after its end comes back over: the banner, the counts and
// the graphs as the match left them, and no more steps.
TEST_F(SaveGameTest, AMatchSavedAfterItsEndLoadsWithItsResult)
{
	GameOptions options;
	options.opponent = Strength::Hard;
	std::unique_ptr<GameWindow> ended = start(2, options);
	for(int i = 0; i < 20000 && !ended->game->match()->over(); ++i)
		frames(*ended, 1);
	ASSERT_TRUE(ended->game->match()->over());
	press(*ended, sf::Keyboard::F5);
	const MatchScreen &before = *ended->game->screen();

	std::unique_ptr<GameWindow> loaded = start(3, GameOptions(), 1);
	press(*loaded, sf::Keyboard::F9);
	const MatchScreen &after = *loaded->game->screen();
	EXPECT_EQ(loaded->game->match()->result(), ended->game->match()->result());
	EXPECT_EQ(after.panel().resultText().getString(), before.panel().resultText().getString());
	EXPECT_FALSE(after.panel().resultText().getString().isEmpty());
	for(Side side : {Side::White, Side::Black})
		EXPECT_EQ(after.panel().countText(side).getString(), before.panel().countText(side).getString());
	EXPECT_TRUE(after.graphs().shown());
	frames(*loaded, 30, 1);
	EXPECT_EQ(loaded->game->match()->steps(), ended->game->match()->steps());
}

// An installed game keeps its saves deep under the player's home: the words
// over the board name the file, and fit the board area whatever its folder
// (a name too long for it keeps its start and its end); the log has the
// whole path.
TEST_F(SaveGameTest, TheWordsOfASaveFitTheBoardArea)
{
	std::unique_ptr<GameWindow> window = start(5);
	frames(*window, 50);
	press(*window, sf::Keyboard::F5);
	std::string folder = dir.path();
	for(int depth = 0; depth < 6; ++depth)
		folder += "/a-folder-of-the-player-named-at-some-length-" + std::to_string(depth);
	fs::create_directories(folder);
	const std::string deep = folder + "/" + saveName(5, 50);
	fs::copy_file(savePath(5, 50), deep);
	const std::string longName = std::string(180, 'n') + ".velmor-save";
	fs::copy_file(savePath(5, 50), folder + "/" + longName);
	test::writeFile(folder + "/" + longName, "damaged");

	auto expectFits = [&](const std::string &what) {
		const sf::FloatRect box = window->game->screen()->panel().messageText().getGlobalBounds();
		EXPECT_GE(box.left, 0.f) << what;
		EXPECT_LE(box.left + box.width, static_cast<float>(ScreenLayout::boardAreaWidth)) << what;
	};
	EXPECT_EQ(logged([&] { window->saveKeys.load(deep, window->game); }).back(), "INFO:    Loaded the save " + deep);
	EXPECT_EQ(message(*window), "Loaded " + saveName(5, 50));
	expectFits("loaded");

	const std::vector<std::string> entries = logged([&] {
		window->saveKeys.load(folder + "/" + longName, window->game);
	});
	ASSERT_FALSE(entries.empty());
	EXPECT_EQ(entries.back().rfind("ERROR:   Cannot load " + folder + "/" + longName + ": ", 0), 0u) << entries.back();
	const std::string refused = message(*window);
	EXPECT_EQ(refused.rfind("Cannot load nnn", 0), 0u) << refused;
	EXPECT_NE(refused.find("nnn...nnn"), std::string::npos) << refused;
	const std::string end = "nnn.velmor-save: see Velmor.log";
	ASSERT_GT(refused.size(), end.size());
	EXPECT_EQ(refused.substr(refused.size() - end.size()), end);
	expectFits("refused");
}

// A save that cannot be trusted, or none at all: an ERROR entry (or a word
// that there is none) and a message, and the match on screen goes on as it
// was.
TEST_F(SaveGameTest, F9RefusesADamagedSaveAndTheMatchGoesOn)
{
	std::unique_ptr<GameWindow> window = start(5);
	frames(*window, 50);
	EXPECT_EQ(logged([&] { press(*window, sf::Keyboard::F9); }),
		(std::vector<std::string>{"INFO:    Pressed key", "INFO:    No save to load in saves/"}));
	EXPECT_EQ(message(*window), "No save in saves/ to load");

	press(*window, sf::Keyboard::F5);
	std::string text = test::readFile(savePath(5, 50));
	text[text.size() / 2] = text[text.size() / 2] == '1' ? '2' : '1';
	test::writeFile(savePath(5, 50), text);
	const Game *before = window->game.get();
	const MatchState state = window->game->match()->state();
	EXPECT_EQ(logged([&] { press(*window, sf::Keyboard::F9); }),
		(std::vector<std::string>{"INFO:    Pressed key", "ERROR:   Cannot load " + savePath(5, 50)
			+ ": the checksum does not match: the file was changed or damaged after it was written"}));
	EXPECT_EQ(message(*window), "Cannot load " + saveName(5, 50) + ": see Velmor.log");
	EXPECT_EQ(window->game->screen()->panel().messageText().getFillColor(), sf::Color::Red);
	EXPECT_EQ(window->game.get(), before);
	EXPECT_TRUE(window->game->match()->state() == state);
	frames(*window, 10);
	EXPECT_EQ(window->game->match()->steps(), 60);
}

// F2 once only says so; twice within two seconds starts a new match from a
// seed of the clock with the same options; two presses further apart are
// two first presses.
TEST_F(SaveGameTest, F2TwiceStartsANewMatchAndOnceLosesNothing)
{
	GameOptions options;
	options.opponent = Strength::Easy;
	std::unique_ptr<GameWindow> window = start(5, options);
	frames(*window, 30);
	const Game *first = window->game.get();
	steadyTimes[0] = 100000000;
	EXPECT_EQ(logged([&] { press(*window, sf::Keyboard::F2); }), (std::vector<std::string>{"INFO:    Pressed key"}));
	EXPECT_EQ(message(*window), "Press F2 again to start a new match");
	EXPECT_EQ(window->game.get(), first);
	steadyTimes[0] = 102500000;
	press(*window, sf::Keyboard::F2);
	EXPECT_EQ(window->game.get(), first);
	const int32_t before = steps(*window);
	frames(*window, 10);
	EXPECT_GT(steps(*window), before);

	steadyTimes[0] = 104000000;
	const std::vector<std::string> entries = logged([&] { press(*window, sf::Keyboard::F2); });
	ASSERT_NE(window->game.get(), first);
	const uint32_t seed = static_cast<uint32_t>(localTime);
	EXPECT_EQ(entries[1], "INFO:    New match from seed " + std::to_string(seed));
	EXPECT_EQ(entries.back(), "INFO:    The opponent plays at strength easy");
	EXPECT_EQ(window->game->match()->seed(), seed);
	EXPECT_EQ(steps(*window), 0);
	EXPECT_TRUE(window->game->session()->hasOpponent());
	EXPECT_TRUE(window->game->screen()->steady());
	EXPECT_EQ(message(*window), "New match, seed " + std::to_string(seed));

	// The clock's seed is the match's own: the next one is another.
	steadyTimes[0] = 110000000;
	press(*window, sf::Keyboard::F2);
	steadyTimes[0] = 111000000;
	press(*window, sf::Keyboard::F2);
	EXPECT_EQ(window->game->match()->seed(), seed + 1);
}

// A network match is the other player's too: F2 and F9 leave it as it is
// and say so; F5 saves this machine's match.
TEST_F(SaveGameTest, F2AndF9DoNothingInANetworkMatch)
{
	std::unique_ptr<GameWindow> window = start(5);
	NetAddress local;
	local.host = "127.0.0.1";
	local.port = 0;
	window->game->host(local, Side::White, nullptr);
	ASSERT_TRUE(window->game->network());
	press(*window, sf::Keyboard::F5);
	ASSERT_TRUE(fs::exists(savePath(5, 0)));
	const Game *before = window->game.get();
	for(sf::Keyboard::Key key : {sf::Keyboard::F9, sf::Keyboard::F2, sf::Keyboard::F2})
	{
		press(*window, key);
		EXPECT_EQ(window->game.get(), before);
		EXPECT_EQ(message(*window), "F2 and F9 do nothing in a network match");
	}
}

// With --record, a match loaded by F9 is recorded as one replay from step
// 0, the save's history first: it replays whole with every hash matching,
// and up to the save it is the recording of the match that was saved.
TEST_F(SaveGameTest, ALoadedMatchIsRecordedAsOneReplayFromItsFirstStep)
{
	GameOptions options;
	options.record = true;
	options.recordFile = "first.velmor-replay";
	options.opponent = Strength::Hard;
	std::unique_ptr<GameWindow> window = start(21, options);
	window->saveKeys.startRecording(*window->game, localTime, true);
	frames(*window, 700);
	const int32_t savedStep = steps(*window);
	press(*window, sf::Keyboard::F5);
	localTime += 120;
	press(*window, sf::Keyboard::F9);
	frames(*window, 1300);
	const int32_t end = steps(*window);
	const uint64_t hash = stateHash(*window->game->match());
	window.reset();

	const std::string path = "replays/" + RecordingTarget::baseName(localTime, 21) + ".velmor-replay";
	const std::string recorded = test::readFile(path);
	const std::string first = test::readFile("first.velmor-replay");
	// The first recording ends where the save was loaded over it, with its
	// closing hash and end; up to them, the new one is the same.
	const std::string closing = "\nhash " + std::to_string(savedStep) + " ";
	ASSERT_NE(first.find(closing), std::string::npos) << first;
	EXPECT_EQ(first.substr(first.rfind(closing) + closing.size() + 16),
		"\nend " + std::to_string(savedStep) + " running\n");
	const std::string upToSave = first.substr(0, first.rfind(closing) + 1);
	EXPECT_EQ(recorded.compare(0, upToSave.size(), upToSave), 0);
	EXPECT_GT(upToSave.size(), 200u);

	auto reader = std::make_unique<ReplayReader>(std::make_unique<std::istringstream>(recorded), path);
	ASSERT_TRUE(reader->readHead());
	std::string problem;
	MatchSession watched(Match::load(reader->seed(), problem));
	watched.watch(std::move(reader));
	while(watched.running())
		watched.advance();
	EXPECT_EQ(watched.replay()->state(), ReplayPlayer::State::Finished) << watched.replay()->problem();
	EXPECT_EQ(watched.match().steps(), end);
	EXPECT_EQ(stateHash(watched.match()), hash);
	EXPECT_EQ(watched.replay()->hashesMatched(), end / 600 + 1 + (end % 600 ? 1 : 0));
	EXPECT_GT(end, 1200);
}

// --load and the options it goes with (an opponent for the side the save's
// player did not command among them), and those it does not.
TEST(SaveOptionsTest, LoadGoesWithRecordAndNothingThatMakesAMatch)
{
	const struct {
		std::vector<std::string> arguments;
		const char *error;
	} cases[] = {
		{{"--load", "a.velmor-save"}, ""},
		{{"--load", "a.velmor-save", "--record"}, ""},
		{{"--record", "r.velmor-replay", "--load", "a.velmor-save"}, ""},
		{{"--load", "a.velmor-save", "--seed", "4"}, "--load goes on with the seed, the sides and the opponent of its "
			"save; it cannot be used with --seed"},
		{{"--opponent", "hard", "--load", "a.velmor-save"}, ""},
		{{"--load", "a.velmor-save", "--opponent", "easy", "--record"}, ""},
		{{"--load", "a.velmor-save", "--opponent", "none"}, "--opponent takes easy, normal or hard, not \"none\""},
		{{"--load", "a.velmor-save", "--host"}, ""},
		{{"--host", "4000", "--load", "a.velmor-save", "--record"}, ""},
		{{"--load", "a.velmor-save", "--join", "h"}, "--load cannot be used with --join: the host sends the match"},
		{{"--load", "a.velmor-save", "--host", "--side", "black"}, "--side cannot be used with --load: the host "
			"plays the side the save's player commanded"},
		{{"--load", "a.velmor-save", "--host", "--opponent", "hard"}, "--opponent cannot be used with --host"},
		{{"--replay", "r", "--load", "a.velmor-save"}, "--replay plays the seed and the orders of its file; it cannot "
			"be used with --load"},
		{{"--load", "a", "--load", "b"}, "--load is given twice"},
		{{"--load"}, "--load needs a value"},
	};
	for(const auto &each : cases)
	{
		GameOptions options;
		std::string error;
		const bool parsed = options.parse(each.arguments, error);
		EXPECT_EQ(parsed, std::string(each.error).empty()) << error;
		EXPECT_NE(error.find(each.error), std::string::npos) << error;
		if(parsed)
		{
			EXPECT_EQ(options.loadFile, "a.velmor-save");
			const bool opponent = std::find(each.arguments.begin(), each.arguments.end(), "--opponent")
				!= each.arguments.end();
			EXPECT_EQ(options.opponentGiven, opponent);
		}
	}
	EXPECT_NE(std::string(GameOptions::usage()).find("       velmor --load FILE [--opponent LEVEL] [--record [FILE]]\n"),
		std::string::npos);
	EXPECT_NE(std::string(GameOptions::usage()).find("       velmor --load FILE --host [[ADDRESS:]PORT] [--rejoin-wait SECONDS]\n"),
		std::string::npos);
}

// The game refuses a save before its window opens: "FILE: reason" on
// standard error and in the log, status 2, or 1 for another data set.
TEST(SaveBinaryTest, ARefusedSaveStopsTheGameBeforeItsWindowOpens)
{
	test::TempDir dir;
	test::copyShippedResources(dir.path());
	{
		test::InDirectory here(dir.path());
		std::string problem;
		MatchSession session(Match::load(3, problem));
		for(int i = 0; i < 100; ++i)
			session.advance();
		ASSERT_TRUE(writeSave(session, "good.velmor-save"));
	}
	std::string other = test::readFile(dir / "good.velmor-save");
	test::writeFile(dir / "cut.velmor-save", other.substr(0, 500));
	test::writeFile(dir / "Resources/AI/hunter", test::readFile(dir / "Resources/AI/hunter") + "\n");

	const struct {
		const char *file;
		int status;
		const char *reason;
	} cases[] = {
		{"missing.velmor-save", 2, "missing.velmor-save: cannot be read: No such file or directory"},
		{"cut.velmor-save", 2, "cut.velmor-save: the file is cut short: it does not end with its checksum line"},
		{"good.velmor-save", 1, "good.velmor-save: saved over another data set (data "},
	};
	for(const auto &each : cases)
	{
		SCOPED_TRACE(each.file);
		const test::ProgramRun run = test::runProgram(dir.path(), "'" + test::binaryDir() + "/velmor' --load "
			+ each.file);
		EXPECT_EQ(run.code, each.status);
		EXPECT_EQ(run.err.find(each.reason), 0u) << run.err;
		EXPECT_EQ(test::lines(run.err).size(), 1u) << run.err;
		const std::string entries = test::readFile(dir / "Velmor.log");
		EXPECT_NE(entries.find("\nERROR:   " + std::string(each.reason)), std::string::npos) << entries;
		EXPECT_EQ(entries.find("Initiating interface"), std::string::npos) << entries;
	}
}

// F5 and F9: the loaded match's graphs hold the whole match, sample for
// sample from step 0, as the saved match's do; a save without their record
// (one of an earlier build's form) has them start at its step.
TEST_F(SaveGameTest, TheGraphsOfALoadedMatchStartAtItsFirstStep)
{
	std::unique_ptr<GameWindow> window = start(5);
	frames(*window, 250);
	ASSERT_EQ(window->game->stats()->samples().size(), 5u);
	std::vector<int32_t> savedSteps;
	std::vector<int32_t> savedLive;
	for(const StatsSample &sample : window->game->stats()->samples())
	{
		savedSteps.push_back(sample.step);
		savedLive.push_back(sample.of(Side::White).live() + sample.of(Side::Black).live());
	}
	press(*window, sf::Keyboard::F5);
	const std::string path = savePath(5, 250);

	std::unique_ptr<GameWindow> other = start(6, GameOptions(), 1);
	press(*other, sf::Keyboard::F9);
	ASSERT_EQ(other->game->match()->steps(), 250);
	const std::vector<StatsSample> &loaded = other->game->stats()->samples();
	ASSERT_EQ(loaded.size(), 6u);
	for(size_t k = 0; k < savedSteps.size(); ++k)
	{
		EXPECT_EQ(loaded[k].step, savedSteps[k]);
		EXPECT_EQ(loaded[k].of(Side::White).live() + loaded[k].of(Side::Black).live(), savedLive[k]);
	}
	EXPECT_EQ(loaded.back().step, 250);

	// The same save without its record.
	std::string text = test::readFile(path);
	const size_t graphs = text.find("\ngraphs ") + 1;
	ASSERT_NE(graphs, 0u);
	text.erase(graphs, text.find("\nhash ", graphs) + 1 - graphs);
	text.erase(text.rfind("checksum "));
	Fnv1a checksum;
	checksum.addBytes(text.data(), text.size());
	test::writeFile("older.velmor-save", text + "checksum " + Fnv1a::hex(checksum.value()) + "\n");
	ASSERT_TRUE(window->saveKeys.load("older.velmor-save", window->game));
	ASSERT_EQ(window->game->stats()->samples().size(), 1u);
	EXPECT_EQ(window->game->stats()->samples().front().step, 250);
}
