// Replays of matches played on the screen: a game driven with the player's
// events and recorded as it is played replays headless with every hash
// matching, one changed order makes it differ at the first hash after it,
// watching it on the screen plays the recording whatever the player clicks,
// and a recording that cannot be written never stops the game.

#include "PanelGame.h"

#include "app/Game.h"
#include "app/GameWindow.h"
#include "app/RecordingTarget.h"
#include "commander/Commander.h"
#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "match/MatchStats.h"
#include "match/StateHash.h"
#include "screen/panel/ButtonList.h"
#include "screen/panel/ControlPanel.h"
#include "screen/ScreenLayout.h"
#include "session/MatchSession.h"
#include "session/RecordingEnd.h"
#include "session/ReplayFormat.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayReader.h"
#include "session/ReplayRecorder.h"
#include "support/SharedContext.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace paneltest;

namespace {
	namespace fs = std::filesystem;

	const char *const replayName = "game.velmor-replay";

	// The time an opponent's match is paced by: each frame the tests make
	// is a sixtieth of a second of it, one step.
	int64_t frameTime = 0;
	int64_t frameClock()
	{
		return frameTime;
	}

	// What the recorded game left: its file and how the match stood when
	// the recording was finished.
	struct Recording {
		std::string text;
		int32_t orders = 0;
		int32_t lastStep = 0;
		uint64_t lastHash = 0;
		std::string livePieces;
	};

	std::string csvOf(const Match &match)
	{
		std::string csv = "slot,type,side,x,y,energy\n";
		for(const Piece &piece : match.pieces())
			if(!piece.dead)
				csv += std::to_string(piece.slot) + "," + piece.type->name + ","
					+ (piece.side == Side::White ? "White" : "Black") + "," + std::to_string(piece.x) + ","
					+ std::to_string(piece.y) + "," + std::to_string(piece.energy) + "\n";
		return csv;
	}

	std::vector<std::string> words(const std::string &line)
	{
		std::istringstream in(line);
		std::vector<std::string> result;
		std::string word;
		while(in >> word)
			result.push_back(word);
		return result;
	}

	// The step of the first hash line after the given line of the file.
	int32_t firstHashAfter(const std::vector<std::string> &lines, size_t index)
	{
		for(size_t i = index + 1; i < lines.size(); ++i)
			if(lines[i].compare(0, 5, "hash ") == 0)
				return std::stoi(words(lines[i])[1]);
		return -1;
	}

	std::string joined(const std::vector<std::string> &lines)
	{
		std::string text;
		for(const std::string &line : lines)
			text += line + "\n";
		return text;
	}

	int countEntries(const std::string &log, const std::string &label)
	{
		int count = 0;
		for(const std::string &line : test::lines(log))
			count += line.compare(0, label.size(), label) == 0;
		return count;
	}

	// The shipped data set and Buttons, the game's screen holder, and the
	// player's input as events; the keyboard is a fake one.
	class ReplayGame : public ::testing::Test {
	protected:
		static constexpr uint32_t seed = 7;

		void SetUp() override
		{
			keyboard.reset(new FakeKeyboard);
			test::copyShippedResources(dir.path());
			here.reset(new test::InDirectory(dir.path()));
			log.reset(new test::LogCapture);
			buttons = readButtonList(ResourcePaths::buttonListFile);
		}

		void TearDown() override
		{
			menu.reset();
			log.reset();
			here.reset();
			keyboard.reset();
		}

		std::unique_ptr<Game> build(uint32_t matchSeed = seed)
		{
			auto built = std::make_unique<Game>(matchSeed);
			EXPECT_TRUE(built->screen()) << built->problem();
			return built;
		}

		// A game built from the recording's seed watching the recording;
		// false when its head cannot be read.
		bool watchRecording()
		{
			auto reader = std::make_unique<ReplayReader>(std::make_unique<std::ifstream>(dir / replayName), replayName);
			if(!reader->readHead())
				return false;
			menu = build(reader->seed());
			menu->watch(std::move(reader));
			return true;
		}

		void send(Game &game, const sf::Event &event)
		{
			game.screen()->handleEvent(event);
		}

		// A click on the named Button, where the shipped list lays it.
		void click(Game &game, const std::string &name)
		{
			auto found = std::find_if(buttons.begin(), buttons.end(),
				[&](const ButtonRecord &button) { return button.name == name; });
			ASSERT_NE(found, buttons.end()) << name;
			const int x = found->rect.left + found->rect.width / 2;
			const int y = found->rect.top + found->rect.height / 2;
			send(game, mouseMove(x, y));
			send(game, mousePress(sf::Mouse::Left, x, y));
			send(game, mouseRelease(sf::Mouse::Left, x, y));
			send(game, mouseMove(400, 280));
		}

		void drag(Game &game, sf::Mouse::Button button, int x0, int y0, int x1, int y1)
		{
			send(game, mouseMove(x0, y0));
			send(game, mousePress(button, x0, y0));
			send(game, mouseMove(x1, y1));
			send(game, mouseRelease(button, x1, y1));
		}

		void frames(Game &game, int count)
		{
			for(int i = 0; i < count; ++i)
				frame(game);
		}

		void framesUntil(Game &game, int32_t step)
		{
			while(game.match()->steps() < step && !game.match()->over())
				frame(game);
		}

		void frame(Game &game)
		{
			frameTime += 1000000 / 60 + 1;
			game.screen()->update();
		}

		// An opponent of that strength, its match paced by the frames and
		// started by closing the help picture.
		void opponent(Game &game, Strength strength)
		{
			game.opponent(strength, &frameClock);
			send(game, keyPress(sf::Keyboard::Slash));
		}

		// A match played with every kind of order, both sides', some while
		// paused, and view-only input between them. Gives the number of
		// orders given.
		int32_t play(Game &game)
		{
			int32_t orders = 0;
			frames(game, 300);
			drag(game, sf::Mouse::Left, 500, 300, 799, 559);
			drag(game, sf::Mouse::Right, 300, 200, 340, 240);
			orders += 2;
			send(game, mouseWheel(1, 400, 280));
			framesUntil(game, 2400);

			// Money from White's pawns, then spent while paused: every
			// order of the pause shares one step.
			click(game, "select_all");
			send(game, keyPress(sf::Keyboard::Delete));
			send(game, keyPress(sf::Keyboard::Space));
			click(game, "speed_pawn");
			click(game, "block_pawn");
			click(game, "ai_rook");
			heldKey = sf::Keyboard::LControl;
			click(game, "select_pawn");
			heldKey = sf::Keyboard::Unknown;
			click(game, "select_knight");
			drag(game, sf::Mouse::Right, 100, 100, 140, 120);
			send(game, keyPress(sf::Keyboard::Space));
			orders += 8;
			send(game, keyPress(sf::Keyboard::Slash));
			frames(game, 100);

			// Black's commander, then White's again.
			send(game, keyPress(sf::Keyboard::Tab));
			click(game, "select_all");
			send(game, keyPress(sf::Keyboard::Delete));
			drag(game, sf::Mouse::Right, 20, 20, 60, 60);
			click(game, "speed_queen");
			send(game, keyPress(sf::Keyboard::Tab));
			orders += 4;
			send(game, mouseWheel(-1, 400, 280));
			framesUntil(game, 3100);
			return orders;
		}

		// Plays the match into a recording and finishes it.
		Recording record()
		{
			Recording recording;
			std::unique_ptr<Game> game = build();
			if(!game->screen())
				return recording;
			game->record(replayName);
			EXPECT_TRUE(game->recorder());
			recording.orders = play(*game);
			recording.lastStep = game->match()->steps();
			recording.lastHash = stateHash(*game->match());
			recording.livePieces = csvOf(*game->match());
			game.reset();
			recording.text = test::readFile(dir / replayName);
			return recording;
		}

		// Plays a replay text into a fresh match, headless, to where it stops.
		std::unique_ptr<Match> replay(const std::string &text, ReplayPlayer::State &state, int32_t &hashes,
			int32_t &differsAt)
		{
			auto reader = std::make_unique<ReplayReader>(std::make_unique<std::istringstream>(text), "text");
			EXPECT_TRUE(reader->readHead()) << reader->problem();
			std::string problem;
			std::unique_ptr<Match> match = Match::load(reader->seed(), problem);
			ReplayPlayer player(*match, *reader);
			while(player.playing())
				player.advance();
			state = player.state();
			hashes = player.hashesMatched();
			differsAt = player.differingStep();
			return match;
		}

		test::ProgramRun runSim(const std::string &arguments)
		{
			return test::runProgram(dir.path(), "'" + test::binaryDir() + "/tools/velmor-sim' " + arguments);
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		std::unique_ptr<test::LogCapture> log;
		std::vector<ButtonRecord> buttons;
		std::unique_ptr<Game> menu;
		std::unique_ptr<FakeKeyboard> keyboard;
	};
}

TEST_F(ReplayGame, RecordsOrdersOfEveryKindAndReplaysThemHeadlessWithEveryHashMatching)
{
	const Recording recording = record();
	const std::vector<std::string> lines = test::lines(recording.text);
	ASSERT_GT(lines.size(), 10u) << recording.text;

	// The head, and the hash of the match as built.
	std::string problem;
	std::unique_ptr<Match> fresh = Match::load(seed, problem);
	ASSERT_TRUE(fresh) << problem;
	EXPECT_EQ(lines[0], "velmor-replay 1");
	EXPECT_EQ(lines[1], "seed 7");
	EXPECT_EQ(lines[2], "data " + Fnv1a::hex(dataDigest()));
	EXPECT_EQ(lines[3], "hash 0 " + Fnv1a::hex(stateHash(*fresh)));

	// Every order given is there, of every kind and both sides, and nothing
	// of the view; the hashes every 600 steps and at the end.
	std::set<std::string> kinds, sides;
	std::vector<int32_t> hashSteps;
	int32_t orders = 0;
	std::vector<std::string> pause;
	for(size_t i = 3; i < lines.size(); ++i)
	{
		const std::vector<std::string> w = words(lines[i]);
		if(w[0] == "hash")
			hashSteps.push_back(std::stoi(w[1]));
		else if(w[0] != "end")
		{
			++orders;
			sides.insert(w[1]);
			kinds.insert(w[2] == "select_type" ? w[2] + " " + w[4] : w[2]);
			// The rectangle of a drag depends on the zoom of the moment.
			if(w[0] == "2400")
				pause.push_back(w[2] == "order" ? w[0] + " " + w[1] + " order" : lines[i]);
		}
	}
	EXPECT_EQ(orders, recording.orders);
	EXPECT_EQ(kinds, std::set<std::string>({"select", "order", "select_type keep", "select_type only", "behaviour",
		"speed", "block", "sell"}));
	EXPECT_EQ(sides, std::set<std::string>({"White", "Black"}));
	EXPECT_EQ(hashSteps, std::vector<int32_t>({0, 600, 1200, 1800, 2400, 3000, 3100}));
	EXPECT_EQ(lines.back(), "end 3100 running");
	EXPECT_EQ(lines[lines.size() - 2], "hash 3100 " + Fnv1a::hex(recording.lastHash));
	EXPECT_EQ(pause, std::vector<std::string>({"2400 White select 0 0 401 281", "2400 White sell",
		"2400 White speed Pawn", "2400 White block Pawn", "2400 White behaviour Rook",
		"2400 White select_type Pawn keep", "2400 White select_type Knight only", "2400 White order"}));
	// The hash of step 2400 came right after that step, before its orders.
	EXPECT_NE(recording.text.find("\nhash 2400 "), std::string::npos);
	EXPECT_LT(recording.text.find("\nhash 2400 "), recording.text.find("\n2400 White select"));

	// The purchases were real: the sale paid for them.
	{
		ReplayPlayer::State state;
		int32_t hashes = 0, differsAt = 0;
		std::unique_ptr<Match> check = replay(recording.text, state, hashes, differsAt);
		EXPECT_EQ(state, ReplayPlayer::State::Finished);
		EXPECT_EQ(hashes, static_cast<int32_t>(hashSteps.size()));
		EXPECT_EQ(check->steps(), 3100);
		EXPECT_EQ(stateHash(*check), recording.lastHash);
		const PieceType &pawn = *check->typeNamed("Pawn");
		EXPECT_EQ(check->settings(Side::White, pawn).energyRate, pawn.energyPerTurn + 1);
		EXPECT_EQ(check->settings(Side::White, pawn).blockChance, 1);
		EXPECT_EQ(csvOf(*check), recording.livePieces);
	}

	// velmor-sim plays the file alone and says so.
	const test::ProgramRun run = runSim(std::string("--replay ") + replayName + " --dump -");
	EXPECT_EQ(run.code, 0) << run.err;
	EXPECT_EQ(run.err, "");
	EXPECT_EQ(run.out, std::string("replay ") + replayName + ": 7 hashes matched, step 3100, result running\n"
		+ recording.livePieces);
}

// Recording listens and changes nothing: the same input plays the same match
// with and without it, and without it no file is written.
// The opponent's orders go to the match through the screen like the
// player's, so the recording holds both sides' and replays with every hash
// matching; after Tab the opponent commands the side the player left.
TEST_F(ReplayGame, TheOpponentsOrdersAreRecordedAndFollowTheSideSwitch)
{
	std::unique_ptr<Game> game = build();
	game->record(replayName);
	opponent(*game, Strength::Normal);
	ASSERT_TRUE(game->session()->commander(Side::Black));
	EXPECT_EQ(game->session()->commander(Side::White), nullptr);
	framesUntil(*game, 900);
	drag(*game, sf::Mouse::Left, 500, 300, 799, 559);
	drag(*game, sf::Mouse::Right, 300, 200, 340, 240);
	send(*game, keyPress(sf::Keyboard::Tab));
	framesUntil(*game, 2000);
	ASSERT_TRUE(game->session()->commander(Side::White));
	EXPECT_EQ(game->session()->commander(Side::Black), nullptr);
	const int32_t lastStep = game->match()->steps();
	const uint64_t lastHash = stateHash(*game->match());
	game.reset();
	const std::string text = test::readFile(dir / replayName);

	// The opponent played Black until the switch, White after it, one order
	// in 15 steps at most; the player's two orders are White's, at step 900.
	int32_t opponentOrders = 0, lastOpponentStep = -Commander::pace;
	for(const std::string &line : test::lines(text))
	{
		const std::vector<std::string> w = words(line);
		if(w.size() < 3 || w[0] == "hash" || w[0] == "end" || w[0] == "seed" || w[0] == "data"
			|| w[0] == "velmor-replay")
			continue;
		const int32_t step = std::stoi(w[0]);
		if(step == 900 && w[1] == "White" && (w[2] == "select_own" || w[2] == "order"))
			continue;
		++opponentOrders;
		EXPECT_EQ(w[1], step <= 900 ? "Black" : "White") << line;
		EXPECT_GE(step - lastOpponentStep, Commander::pace) << line;
		lastOpponentStep = step;
	}
	EXPECT_GT(opponentOrders, 20);
	EXPECT_NE(text.find("\n900 White select_own "), std::string::npos) << text;
	EXPECT_EQ(countEntries(log->text(), "INFO:    The opponent plays at strength normal"), 1) << log->text();

	ReplayPlayer::State state;
	int32_t hashes = 0, differsAt = 0;
	std::unique_ptr<Match> check = replay(text, state, hashes, differsAt);
	EXPECT_EQ(state, ReplayPlayer::State::Finished) << differsAt;
	EXPECT_GE(hashes, 4);
	EXPECT_EQ(check->steps(), lastStep);
	EXPECT_EQ(stateHash(*check), lastHash);
}

// The opponent selects cells often; the player's selection must outlive
// that, as the opponent's outlives the player's.
TEST_F(ReplayGame, TheOpponentAndThePlayerKeepTheirSelectionsApart)
{
	std::unique_ptr<Game> game = build();
	opponent(*game, Strength::Hard);
	framesUntil(*game, 600);
	drag(*game, sf::Mouse::Left, 0, 0, 799, 559);
	std::set<int32_t> chosen;
	for(const Piece &piece : game->match()->pieces())
		if(piece.selected && piece.side == Side::White)
			chosen.insert(piece.slot);
	ASSERT_FALSE(chosen.empty());

	// Long enough for the opponent to select its cells several times.
	framesUntil(*game, 900);
	int32_t stillSelected = 0, opponentSelected = 0;
	for(const Piece &piece : game->match()->pieces())
	{
		if(piece.dead)
			continue;
		if(piece.side == Side::White && chosen.count(piece.slot))
		{
			EXPECT_TRUE(piece.selected) << "slot " << piece.slot;
			++stillSelected;
		}
		opponentSelected += piece.side == Side::Black && piece.selected;
	}
	EXPECT_GT(stillSelected, 0);
	EXPECT_GT(opponentSelected, 0);

	// And the player's next selection leaves the opponent's marks.
	drag(*game, sf::Mouse::Left, 0, 0, 1, 1);
	int32_t opponentAfter = 0;
	for(const Piece &piece : game->match()->pieces())
		opponentAfter += !piece.dead && piece.side == Side::Black && piece.selected;
	EXPECT_EQ(opponentAfter, opponentSelected);
}

TEST_F(ReplayGame, RecordingChangesNothingOfTheMatchAndWithoutItNothingIsWritten)
{
	const Recording recording = record();
	fs::remove(dir / replayName);
	std::unique_ptr<Game> game = build();
	ASSERT_TRUE(game->screen());
	play(*game);
	EXPECT_EQ(game->match()->steps(), recording.lastStep);
	EXPECT_EQ(stateHash(*game->match()), recording.lastHash);
	EXPECT_EQ(csvOf(*game->match()), recording.livePieces);
	game.reset();
	std::vector<std::string> names;
	for(const fs::directory_entry &entry : fs::directory_iterator(dir.path()))
		names.push_back(entry.path().filename().string());
	EXPECT_EQ(names, std::vector<std::string>({"Resources"}));
}

TEST_F(ReplayGame, AChangedOrderDiffersAtTheFirstHashAfterIt)
{
	const Recording recording = record();
	const std::vector<std::string> lines = test::lines(recording.text);
	const struct {
		const char *what;
		const char *line;
		const char *replacement;
	} cases[] = {
		{"White's sale made for Black", "2400 White sell", "2400 Black sell"},
		{"speed bought for another type", "2400 White speed Pawn", "2400 White speed Knight"},
		{"a purchase dropped", "2400 White block Pawn", nullptr},
		{"the first selection cut short", nullptr, nullptr},
		{"another result at the end", "end 3100 running", "end 3100 white"},
	};
	for(const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::vector<std::string> changed = lines;
		size_t at = 0;
		if(c.line)
			at = static_cast<size_t>(std::find(lines.begin(), lines.end(), c.line) - lines.begin());
		else
		{
			// The first selection by a drag, made one cell: it then sends
			// none of the pieces the recording sent.
			while(at < lines.size() && lines[at].find(" White select ") == std::string::npos)
				++at;
			std::vector<std::string> w = words(lines[at]);
			changed[at] = w[0] + " White select 0 0 1 1";
		}
		ASSERT_LT(at, lines.size());
		if(c.line && c.replacement)
			changed[at] = c.replacement;
		else if(c.line)
			changed.erase(changed.begin() + static_cast<long>(at));
		// The end record is checked at its own step.
		const int32_t expected = c.line && std::string(c.line).compare(0, 4, "end ") == 0 ? 3100
			: firstHashAfter(lines, at);
		ASSERT_GT(expected, 0);

		ReplayPlayer::State state;
		int32_t hashes = 0, differsAt = 0;
		std::unique_ptr<Match> match = replay(joined(changed), state, hashes, differsAt);
		EXPECT_EQ(state, ReplayPlayer::State::Differs);
		EXPECT_EQ(differsAt, expected);
		// It stopped there: no step was made past the hash that differs.
		EXPECT_EQ(match->steps(), expected);

		test::writeFile(dir / "changed.velmor-replay", joined(changed));
		const test::ProgramRun run = runSim("--replay changed.velmor-replay");
		EXPECT_EQ(run.code, 1) << run.err;
		EXPECT_EQ(run.out, "replay changed.velmor-replay: differs at step " + std::to_string(expected) + "\n");
	}
}

TEST_F(ReplayGame, WatchingPlaysTheRecordingWhateverThePlayerOrdersWhileTheViewAnswers)
{
	const Recording recording = record();
	auto reader = std::make_unique<ReplayReader>(std::make_unique<std::ifstream>(dir / replayName), replayName);
	ASSERT_TRUE(reader->readHead());
	menu = build(reader->seed());
	ASSERT_TRUE(menu->screen());
	const std::string logBefore = log->text();
	menu->watch(std::move(reader));
	MatchScreen &screen = *menu->screen();
	const Match &match = *menu->match();
	EXPECT_EQ(log->text(), logBefore + "\nINFO:    Watching the replay " + replayName);

	// The speed: 1, 2, 4, 8 steps a frame, by + and - from either key.
	EXPECT_EQ(screen.replaySpeed(), 1);
	const struct {
		sf::Keyboard::Key key;
		int32_t speed;
	} speeds[] = {{sf::Keyboard::Add, 2}, {sf::Keyboard::Equal, 4}, {sf::Keyboard::Add, 8}, {sf::Keyboard::Add, 8},
		{sf::Keyboard::Subtract, 4}, {sf::Keyboard::Hyphen, 2}, {sf::Keyboard::Subtract, 1},
		{sf::Keyboard::Hyphen, 1}, {sf::Keyboard::Equal, 2}};
	for(const auto &s : speeds)
	{
		send(*menu, keyPress(s.key));
		EXPECT_EQ(screen.replaySpeed(), s.speed);
		const int32_t before = match.steps();
		screen.update();
		EXPECT_EQ(match.steps(), before + s.speed);
	}
	EXPECT_EQ(GameWindow::titleText(59.5f, screen.replaySpeed()), "FPS: 59.5. Replay speed 2. Velmor!");

	// The player's orders go nowhere, while the view answers.
	const Side side = screen.controlledSide();
	send(*menu, keyPress(sf::Keyboard::Tab));
	EXPECT_NE(screen.controlledSide(), side);
	send(*menu, keyPress(sf::Keyboard::Tab));
	send(*menu, mouseWheel(1, 400, 280));
	EXPECT_EQ(screen.view().zoomLevel(), 1);
	const bool help = screen.helpShown();
	send(*menu, keyPress(sf::Keyboard::Slash));
	EXPECT_NE(screen.helpShown(), help);
	send(*menu, keyPress(sf::Keyboard::Space));
	const int32_t pausedAt = match.steps();
	frames(*menu, 5);
	EXPECT_EQ(match.steps(), pausedAt);
	EXPECT_TRUE(screen.paused());
	const uint64_t hashBefore = stateHash(match);
	std::vector<bool> selected;
	for(const Piece &piece : match.pieces())
		selected.push_back(piece.selected);
	click(*menu, "select_all");
	click(*menu, "speed_pawn");
	send(*menu, keyPress(sf::Keyboard::Delete));
	drag(*menu, sf::Mouse::Left, 10, 10, 700, 500);
	drag(*menu, sf::Mouse::Right, 10, 10, 30, 30);
	EXPECT_EQ(stateHash(match), hashBefore);
	std::vector<bool> selectedAfter;
	for(const Piece &piece : match.pieces())
		selectedAfter.push_back(piece.selected);
	EXPECT_EQ(selectedAfter, selected);
	send(*menu, keyPress(sf::Keyboard::Space));

	// To the end of the recording, where it stands still and says so.
	for(int i = 0; i < 4000 && menu->replayPlayer()->playing(); ++i)
	{
		screen.update();
		send(*menu, keyPress(sf::Keyboard::Delete));
	}
	EXPECT_EQ(menu->replayPlayer()->state(), ReplayPlayer::State::Finished);
	EXPECT_EQ(match.steps(), recording.lastStep);
	EXPECT_EQ(stateHash(match), recording.lastHash);
	frames(*menu, 10);
	EXPECT_EQ(match.steps(), recording.lastStep);
	EXPECT_NE(log->text().find("\nINFO:    Replay finished at step 3100: 7 hashes matched"), std::string::npos);
	EXPECT_EQ(screen.panel().noticeText().getString().toAnsiString(), "End of the replay at step 3100: all 7 hashes matched");

	// The panel shows what the replay's orders bought and picked, without a
	// Tab, and the clock the match's own time: 3,100 steps at 60 a second.
	const ControlPanel &panel = screen.panel();
	bool changed = false;
	for(int k = 0; k < ScreenLayout::labelGroups; ++k)
	{
		const PieceType &type = *match.chessSet()[static_cast<size_t>(Match::kingType - k)];
		const TypeSettings &settings = match.settings(screen.controlledSide(), type);
		EXPECT_EQ(panel.behaviourLabels()[k].getString().toAnsiString(), settings.behaviour->name) << type.name;
		EXPECT_EQ(panel.energyLabels()[k].getString().toAnsiString(), std::to_string(settings.energyRate));
		EXPECT_EQ(panel.blockLabels()[k].getString().toAnsiString(), std::to_string(settings.blockChance));
		changed = changed || settings.behaviour != match.behaviours()[1].get();
	}
	EXPECT_TRUE(changed) << "the recording steps White's Rook behaviour";
	EXPECT_EQ(panel.clockText().getString().toAnsiString(), "0:0:51 / 3K frames");
	EXPECT_EQ(screen.playingTime(), sf::microseconds(3100ll * 1000000 / 60));
}

// A recording that ends with a fallen king: the screen stops stepping once
// the match is over, so the end record must be read in the step the king
// fell, at any speed, or the replay would never finish.
TEST_F(ReplayGame, ADecisiveRecordingWatchedAtSpeedOneFinishes)
{
	{
		std::string problem;
		std::unique_ptr<Match> loaded = Match::load(seed, problem);
		ASSERT_TRUE(loaded) << problem;
		MatchSession played(std::move(loaded));
		played.seatCommander(Side::White, Strength::Hard);
		played.record(std::make_unique<ReplayRecorder>(played.match(), std::make_unique<std::ofstream>(dir / replayName),
			replayName, dataDigest()));
		while(played.running() && played.match().steps() < 20000)
			played.advance();
		ASSERT_TRUE(played.match().over());
	}
	const std::vector<std::string> lines = test::lines(test::readFile(dir / replayName));
	const std::string last = lines.back();
	ASSERT_EQ(last.compare(0, 4, "end "), 0) << last;
	const std::string endStep = last.substr(4, last.find(' ', 4) - 4);
	const auto hashes = std::count_if(lines.begin(), lines.end(),
		[](const std::string &line) { return line.compare(0, 5, "hash ") == 0; });

	ASSERT_TRUE(watchRecording());
	ASSERT_EQ(menu->screen()->replaySpeed(), 1);
	for(int i = 0; i < 30000 && !menu->match()->over(); ++i)
		menu->screen()->update();
	frames(*menu, 3);
	EXPECT_EQ(menu->replayPlayer()->state(), ReplayPlayer::State::Finished);
	EXPECT_NE(log->text().find("\nINFO:    Replay finished at step " + endStep + ": " + std::to_string(hashes)
		+ " hashes matched"), std::string::npos) << log->entries();
}

TEST_F(ReplayGame, AWatchedReplayStopsAtTheFirstDifferenceOrBrokenLineWithANoticeAndALogEntry)
{
	const Recording recording = record();
	std::vector<std::string> lines = test::lines(recording.text);
	const auto hash600 = std::find_if(lines.begin(), lines.end(),
		[](const std::string &line) { return line.compare(0, 9, "hash 600 ") == 0; });
	ASSERT_NE(hash600, lines.end());
	const size_t index = static_cast<size_t>(hash600 - lines.begin());

	// The reader looks one record ahead: a broken line stops the replay at
	// the step of the record before it.
	const int32_t stepBefore = std::stoi(words(lines[index - 1])[0]);
	ASSERT_LT(stepBefore, 600);
	const struct {
		const char *what;
		std::string line;
		int32_t stopsAt;
		std::string logged;
		std::string notice;
	} cases[] = {
		{"a hash that differs", "hash 600 0000000000000000", 600,
			"ERROR:   Replay differs from its recording at step 600: the state hash is ",
			"The replay differs from its recording at step 600"},
		{"a broken line", "600 White fly", stepBefore,
			"ERROR:   Replay stopped: game.velmor-replay:" + std::to_string(index + 1) + ": unknown order \"fly\"",
			"The replay stopped at a broken line: see Velmor.log"},
	};
	for(const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::vector<std::string> changed = lines;
		changed[index] = c.line;
		test::writeFile(dir / replayName, joined(changed));
		auto reader = std::make_unique<ReplayReader>(std::make_unique<std::ifstream>(dir / replayName), replayName);
		ASSERT_TRUE(reader->readHead());
		menu = build(reader->seed());
		ASSERT_TRUE(menu->screen());
		menu->watch(std::move(reader));
		send(*menu, keyPress(sf::Keyboard::Equal));
		const std::string before = log->text();
		for(int i = 0; i < 1000 && menu->replayPlayer()->playing(); ++i)
			menu->screen()->update();
		frames(*menu, 20);
		EXPECT_EQ(menu->match()->steps(), c.stopsAt);
		const std::string logged = log->text().substr(before.size());
		EXPECT_EQ(logged.compare(0, c.logged.size() + 1, "\n" + c.logged), 0) << logged;
		EXPECT_EQ(test::lines(logged).size(), 2u) << logged;
		EXPECT_EQ(menu->screen()->panel().noticeText().getString().toAnsiString(), c.notice);
		menu.reset();
	}
}

// A folder or file that cannot be written: the game plays on as it would
// have, after one WARNING entry that names the file.
TEST_F(ReplayGame, ARecordingThatCannotBeWrittenLeavesOneWarningAndTheGamePlaysOn)
{
	const Recording recording = record();
	fs::remove(dir / replayName);
	test::writeFile(dir / "replays", "a file where the folder would go\n");
	const struct {
		const char *what;
		std::string path;
		bool useDefault;
	} cases[] = {
		{"a folder that is not there", "no/such/folder/game.velmor-replay", false},
		{"a full disk", "/dev/full", false},
		{"a file where replays/ would go", "", true},
	};
	for(const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::string before = log->text();
		std::unique_ptr<Game> game = build();
		ASSERT_TRUE(game->screen());
		game->record(c.useDefault ? RecordingTarget::prepare(std::time(nullptr), seed) : c.path);
		EXPECT_FALSE(game->recorder());
		play(*game);
		EXPECT_EQ(stateHash(*game->match()), recording.lastHash);
		game.reset();
		const std::string logged = log->text().substr(before.size());
		EXPECT_EQ(countEntries(logged, "WARNING: "), 1) << logged;
		const std::string named = c.useDefault ? "replays/" : c.path;
		EXPECT_NE(logged.find("WARNING: Cannot "), std::string::npos) << logged;
		EXPECT_NE(logged.find(named), std::string::npos) << logged;
		EXPECT_EQ(logged.find("Recording the match"), std::string::npos) << logged;
		EXPECT_FALSE(fs::exists(dir / "no"));
	}
}

TEST_F(ReplayGame, TheDefaultFileIsNamedByTheStartTimeAndTheSeedUnderReplays)
{
	const char *savedZone = std::getenv("TZ");
	const std::string zone = savedZone ? savedZone : "";
	setenv("TZ", "UTC", 1);
	tzset();
	// 2026-12-15 15:30:00 UTC.
	const std::time_t start = 1797348600;
	EXPECT_EQ(RecordingTarget::baseName(start, 1234), "2026-12-15-1530-seed-1234");
	EXPECT_EQ(RecordingTarget::baseName(start + 59, 4294967295u), "2026-12-15-1530-seed-4294967295");

	ASSERT_FALSE(fs::exists(dir / "replays"));
	const std::string first = RecordingTarget::prepare(start, 1234);
	EXPECT_EQ(first, "replays/2026-12-15-1530-seed-1234.velmor-replay");
	EXPECT_TRUE(fs::is_directory(dir / "replays"));
	test::writeFile(dir / first, "taken\n");
	EXPECT_EQ(RecordingTarget::prepare(start, 1234), "replays/2026-12-15-1530-seed-1234-2.velmor-replay");
	EXPECT_EQ(RecordingTarget::prepare(start, 99), "replays/2026-12-15-1530-seed-99.velmor-replay");
	// However many matches a minute saw, an older recording is never
	// written over.
	for(int copy = 2; copy <= 999; ++copy)
		test::writeFile(dir / ("replays/2026-12-15-1530-seed-1234-" + std::to_string(copy) + ".velmor-replay"),
			"taken\n");
	EXPECT_EQ(RecordingTarget::prepare(start, 1234), "replays/2026-12-15-1530-seed-1234-1000.velmor-replay");
	EXPECT_EQ(countEntries(log->entries(), "WARNING: "), 0);

	if(savedZone)
		setenv("TZ", zone.c_str(), 1);
	else
		unsetenv("TZ");
	tzset();

	// The game records there, and logs where.
	menu = build();
	ASSERT_TRUE(menu->screen());
	const std::string path = RecordingTarget::prepare(start, seed);
	menu->record(path);
	EXPECT_NE(log->text().find("\nINFO:    Recording the match to " + path), std::string::npos);
	menu.reset();
	EXPECT_EQ(test::lines(test::readFile(dir / path)).back(), "end 0 running");
}

// A match that ends when a king falls ends its recording at that step.
TEST_F(ReplayGame, AFallenKingEndsTheRecordingWithTheResult)
{
	// The Black king, first in the walk, takes the White king at once.
	test::writeFile(dir / "Resources/Pieces/king", "King 2000 100 5\nma 399 279\nma -399 -279\n");
	menu = build();
	ASSERT_TRUE(menu->screen());
	menu->record(replayName);
	send(*menu, keyPress(sf::Keyboard::Delete));
	frames(*menu, 5);
	send(*menu, keyPress(sf::Keyboard::Delete));
	EXPECT_TRUE(menu->match()->over());
	EXPECT_TRUE(menu->recorder()->finished());
	const std::vector<std::string> lines = test::lines(test::readFile(dir / replayName));
	ASSERT_EQ(lines.size(), 7u);
	EXPECT_EQ(lines[4], "0 White sell");
	EXPECT_EQ(lines[5], "hash 1 " + Fnv1a::hex(stateHash(*menu->match())));
	EXPECT_EQ(lines[6], "end 1 black");
	menu.reset();

	const test::ProgramRun run = runSim(std::string("--replay ") + replayName);
	EXPECT_EQ(run.code, 0) << run.err;
	EXPECT_EQ(run.out, std::string("replay ") + replayName + ": 2 hashes matched, step 1, result black\n");
}

// A data set that renamed a type leaves the Buttons of the old name doing
// nothing: such orders are not recorded, and the recording replays.
TEST_F(ReplayGame, OrdersForATypeTheDataSetLacksAreLeftOut)
{
	const std::string queenFile = dir / "Resources/Pieces/queen";
	std::string queen = test::readFile(queenFile);
	ASSERT_EQ(queen.compare(0, 5, "Queen"), 0);
	test::writeFile(queenFile, "Empress" + queen.substr(5));
	menu = build();
	ASSERT_TRUE(menu->screen());
	menu->record(replayName);
	frames(*menu, 10);
	for(const char *name : {"speed_queen", "block_queen", "ai_queen", "speed_rook"})
		click(*menu, name);
	// The Queen's picture still clears White's selection: that order stays.
	click(*menu, "select_all");
	click(*menu, "select_queen");
	heldKey = sf::Keyboard::LControl;
	click(*menu, "select_queen");
	heldKey = sf::Keyboard::Unknown;
	for(const Piece &piece : menu->match()->pieces())
		EXPECT_FALSE(piece.selected && piece.side == Side::White) << piece.slot;
	frames(*menu, 10);
	menu.reset();

	const std::vector<std::string> lines = test::lines(test::readFile(dir / replayName));
	ASSERT_EQ(lines.size(), 10u);
	EXPECT_EQ(lines[4], "10 White speed Rook");
	EXPECT_EQ(lines[5], "10 White select 0 0 401 281");
	EXPECT_EQ(lines[6], "10 White select_type Queen only");
	EXPECT_EQ(lines[7], "10 White select_type Queen keep");
	const test::ProgramRun run = runSim(std::string("--replay ") + replayName);
	EXPECT_EQ(run.code, 0) << run.err;
	EXPECT_EQ(run.out, std::string("replay ") + replayName + ": 2 hashes matched, step 20, result running\n");
}

// The viewer tells the truth: a banner over the board says "Replay", the step
// and the recording's last step, the speed and the pause; PageDown plays 600
// steps on at once, paused or not, and a replay watched with jumps ends with
// every hash matched, the panel and the clock showing where it stands.
TEST_F(ReplayGame, TheBannerSaysItIsAReplayAndPageDownJumpsSixHundredStepsOn)
{
	const Recording recording = record();
	ASSERT_TRUE(watchRecording());
	MatchScreen &screen = *menu->screen();
	const Match &match = *menu->match();
	screen.prepareFrame();
	const std::string dot = " \u00B7 ";
	EXPECT_EQ(screen.banner().shown(), "Replay" + dot + "step 0 of 3100" + dot + "speed 1");

	send(*menu, keyPress(sf::Keyboard::Slash));
	send(*menu, keyPress(sf::Keyboard::Add));
	frames(*menu, 10);
	EXPECT_EQ(match.steps(), 20);
	EXPECT_EQ(screen.banner().shown(), "Replay" + dot + "step 20 of 3100" + dot + "speed 2");
	send(*menu, keyPress(sf::Keyboard::Space));
	screen.prepareFrame();
	EXPECT_EQ(screen.banner().shown(), "Replay" + dot + "step 20 of 3100" + dot + "speed 2" + dot + "paused");

	// Paused, a jump still goes 600 steps on, and the frames after it stand.
	send(*menu, keyPress(sf::Keyboard::PageDown));
	EXPECT_EQ(match.steps(), 620);
	frames(*menu, 5);
	EXPECT_EQ(match.steps(), 620);
	EXPECT_EQ(screen.banner().shown(), "Replay" + dot + "step 620 of 3100" + dot + "speed 2" + dot + "paused");
	send(*menu, keyPress(sf::Keyboard::Space));
	frames(*menu, 3);
	EXPECT_EQ(match.steps(), 626);

	// Jumps to the end: the last one stops where the recording ends, with
	// every hash matched.
	for(int jump = 0; jump < 10 && menu->replayPlayer()->playing(); ++jump)
		send(*menu, keyPress(sf::Keyboard::PageDown));
	EXPECT_EQ(menu->replayPlayer()->state(), ReplayPlayer::State::Finished) << menu->replayPlayer()->problem();
	EXPECT_EQ(match.steps(), recording.lastStep);
	EXPECT_EQ(stateHash(match), recording.lastHash);
	EXPECT_EQ(menu->replayPlayer()->hashesMatched(), 7);
	EXPECT_EQ(csvOf(match), recording.livePieces);
	EXPECT_EQ(screen.panel().noticeText().getString().toAnsiString(),
		"End of the replay at step 3100: all 7 hashes matched");
	EXPECT_EQ(screen.panel().countText(Side::White).getString().toAnsiString(),
		"White pieces: " + std::to_string(match.counted(Side::White)));
	frames(*menu, 2);
	EXPECT_EQ(screen.banner().shown(), "Replay" + dot + "step 3100 of 3100" + dot + "speed 2");
	EXPECT_EQ(screen.playingTime(), sf::microseconds(3100ll * 1000000 / 60));
}

// The last step is read from the file's end record alone.
TEST_F(ReplayGame, TheRecordingsLastStepIsReadFromItsEndRecord)
{
	const std::string head = "velmor-replay 1\nseed 7\ndata 0000000000000000\n";
	const struct {
		const char *what;
		std::string text;
		int32_t last;
	} cases[] = {
		{"an end record", head + "hash 0 0000000000000000\nend 3100 running\n", 3100},
		{"a decisive end", head + "5 White sell\nend 2147483647 white\n", 2147483647},
		{"a recording cut short", head + "hash 0 0000000000000000\n600 White sell\n", -1},
		{"a last line without its line break", head + "end 3100 running", -1},
		{"a broken end", head + "end 31x0 running\n", -1},
		{"an end with a word more", head + "end 3100 running now\n", -1},
		{"a long file", head + std::string(100000, '#') + "\nend 12 draw\n", 12},
		{"an empty file", "", -1},
	};
	for(const auto &c : cases)
	{
		test::writeFile(dir / "ends.velmor-replay", c.text);
		EXPECT_EQ(recordedLastStep(dir / "ends.velmor-replay"), c.last) << c.what;
	}
	EXPECT_EQ(recordedLastStep(dir / "no-such.velmor-replay"), -1);
}

// PageUp takes the replay 600 steps back and Home to its start, from the
// snapshots the viewer keeps: the banner, the panel, the record the graphs
// are drawn from and the notice follow, Home no longer moves the view while
// watching (End still shows the other king), and a replay watched back and
// forth to its end matches every hash as it did straight through.
TEST_F(ReplayGame, PageUpJumpsBackAndHomeGoesToTheStart)
{
	const Recording recording = record();
	ASSERT_TRUE(watchRecording());
	MatchScreen &screen = *menu->screen();
	const Match &match = *menu->match();
	const std::string dot = " \u00B7 ";
	send(*menu, keyPress(sf::Keyboard::Slash));
	frames(*menu, 30);
	send(*menu, keyPress(sf::Keyboard::PageDown));
	send(*menu, keyPress(sf::Keyboard::PageDown));
	ASSERT_EQ(match.steps(), 1230);
	const uint64_t hashAt630 = [&] {
		ReplayReader again(std::make_unique<std::istringstream>(recording.text), "text");
		EXPECT_TRUE(again.readHead());
		std::string problem;
		std::unique_ptr<Match> straight = Match::load(again.seed(), problem);
		ReplayPlayer player(*straight, again);
		while(player.playing() && straight->steps() < 630)
			player.advance();
		return stateHash(*straight);
	}();

	send(*menu, keyPress(sf::Keyboard::PageUp));
	EXPECT_EQ(match.steps(), 630);
	EXPECT_EQ(stateHash(match), hashAt630);
	EXPECT_EQ(menu->replayPlayer()->hashesMatched(), 2);
	EXPECT_EQ(menu->stats()->samples().back().step, 600);
	EXPECT_EQ(screen.panel().countText(Side::White).getString().toAnsiString(),
		"White pieces: " + std::to_string(match.counted(Side::White)));
	screen.prepareFrame();
	EXPECT_EQ(screen.banner().shown(), "Replay" + dot + "step 630 of 3100" + dot + "speed 1");
	frames(*menu, 2);
	EXPECT_EQ(match.steps(), 632);

	// Home goes to the start and leaves the view where it was; End still
	// brings the view to the other side's king, in the top-left corner.
	send(*menu, mouseWheel(5, 400, 280));
	const sf::Vector2f place = screen.view().position();
	ASSERT_NE(place, sf::Vector2f(0.f, 0.f));
	send(*menu, keyPress(sf::Keyboard::Home));
	EXPECT_EQ(match.steps(), 0);
	EXPECT_EQ(menu->replayPlayer()->hashesMatched(), 0);
	EXPECT_EQ(screen.view().position(), place);
	ASSERT_EQ(menu->stats()->samples().size(), 1u);
	send(*menu, keyPress(sf::Keyboard::PageUp));
	EXPECT_EQ(match.steps(), 0);
	send(*menu, keyPress(sf::Keyboard::End));
	EXPECT_EQ(screen.view().position(), sf::Vector2f(0.f, 0.f));

	// To the end, back from it, and to the end again: the notice goes with
	// the jump back and comes again as it was.
	for(int jump = 0; jump < 10 && menu->replayPlayer()->playing(); ++jump)
		send(*menu, keyPress(sf::Keyboard::PageDown));
	const std::string end = "End of the replay at step 3100: all 7 hashes matched";
	EXPECT_EQ(screen.panel().noticeText().getString().toAnsiString(), end);
	send(*menu, keyPress(sf::Keyboard::PageUp));
	EXPECT_EQ(match.steps(), 2500);
	EXPECT_TRUE(menu->replayPlayer()->playing());
	EXPECT_EQ(screen.panel().noticeText().getString().toAnsiString(), "");
	for(int jump = 0; jump < 10 && menu->replayPlayer()->playing(); ++jump)
		send(*menu, keyPress(sf::Keyboard::PageDown));
	EXPECT_EQ(menu->replayPlayer()->state(), ReplayPlayer::State::Finished) << menu->replayPlayer()->problem();
	EXPECT_EQ(stateHash(match), recording.lastHash);
	EXPECT_EQ(csvOf(match), recording.livePieces);
	EXPECT_EQ(screen.panel().noticeText().getString().toAnsiString(), end);
	EXPECT_EQ(countEntries(log->text(), "INFO:    Replay finished at step 3100: 7 hashes matched"), 2);
}
