// The headless match runner: it must play exactly the match the game plays from
// the same seed, and its command line must say what it did in the documented
// lines, refuse bad arguments and refuse a data set that cannot make a match.

#include "match/MatchRunner.h"

#include "screen/KeyState.h"
#include "app/MenuSystem.h"
#include "content/ChessSet.h"
#include "match/Game.h"
#include "match/PiecePool.h"
#include "support/TestSupport.h"

#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {
	namespace fs = std::filesystem;

	bool noKeyPressed(sf::Keyboard::Key)
	{
		return false;
	}

	// One record of the pool as the board sees it; the type by its place in
	// the chess set, since each match has types of its own.
	struct Record {
		int32_t slot, x, y, energy;
		bool dead;
		int type;
		Side side;

		bool operator==(const Record &other) const
		{
			return std::tie(slot, x, y, energy, dead, type, side)
				== std::tie(other.slot, other.x, other.y, other.energy, other.dead, other.type, other.side);
		}
	};

	std::ostream &operator<<(std::ostream &out, const Record &r)
	{
		return out << "{slot " << r.slot << " at " << r.x << "," << r.y << " energy " << r.energy
			<< (r.dead ? " dead" : " live") << " side " << int(r.side) << " type " << r.type << "}";
	}

	// Every record that ever held a piece, dead ones included.
	std::vector<Record> records(const Game &game)
	{
		std::vector<Record> result;
		for(const Piece &piece : game.pool->pieces)
		{
			if(!piece.type)
				continue;
			int type = 0;
			while((*game.chessSet)[type].get() != piece.type)
				++type;
			result.push_back(Record{piece.slot, piece.x, piece.y, piece.energy, piece.dead, type, piece.side});
		}
		return result;
	}

	using ToolRun = test::ProgramRun;

	// Runs the built velmor-sim in a folder, as an author would.
	ToolRun runSim(const std::string &folder, const std::string &arguments, const std::string &environment = "")
	{
		return test::runProgram(folder, environment + " '" + test::binaryDir() + "/tools/velmor-sim' " + arguments);
	}

	std::string resultLine(uint32_t seed, const MatchRunner &runner)
	{
		return "seed=" + std::to_string(seed) + " step=" + std::to_string(runner.steps())
			+ " white=" + std::to_string(runner.liveCount(Side::White))
			+ " black=" + std::to_string(runner.liveCount(Side::Black)) + " result=" + runner.result();
	}

	class SimTest : public ::testing::Test {
	protected:
		// The graphics library closes its display connection when the last
		// texture goes, and reopening it at once now and then fails and ends
		// the process: one texture lives across the tests' matches.
		static void SetUpTestSuite()
		{
			displayHolder = new sf::Texture;
		}
		static void TearDownTestSuite()
		{
			delete displayHolder;
			displayHolder = nullptr;
		}

		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			keyIsPressed = &noKeyPressed;
		}
		void TearDown() override
		{
			keyIsPressed = &sf::Keyboard::isKeyPressed;
		}

		// A king that reaches the far corner: the Black king, first in the
		// walk, takes the White king in the first step whatever the seed.
		void useCornerKings()
		{
			test::writeFile(dir / "Resources/Pieces/king",
				"King 2000 100 5\n"
				"ma 399 279\n"
				"ma -399 -279\n");
		}

		test::TempDir dir;
		static sf::Texture *displayHolder;
	};

	sf::Texture *SimTest::displayHolder = nullptr;
}

TEST_F(SimTest, PlaysTheSameMatchAsTheGameLoopStepByStep)
{
	const uint32_t seed = 7;
	const int steps = 2000;
	test::InDirectory here(dir.path());

	std::vector<std::vector<Record>> byRunner;
	MatchRunner runner(seed);
	ASSERT_TRUE(runner.game->usable);
	for(int i = 0; i < steps; ++i)
	{
		runner.step();
		byRunner.push_back(records(*runner.game));
	}

	// The game's own loop, pass by pass with no events: the Game built by the
	// screen holder, as the window's start builds it, then one update per
	// pass, from the same seed. Run after the runner: both draw from the one
	// generator.
	std::srand(seed);
	MenuSystem menu;
	Game &game = *menu.game;
	int moves = 0;
	for(int i = 0; i < steps; ++i)
	{
		game.update();
		const std::vector<Record> now = records(game);
		ASSERT_EQ(byRunner[i], now) << "after step " << i + 1;
		if(i > 0)
			for(size_t k = 0; k < now.size() && k < byRunner[i - 1].size(); ++k)
			{
				const Record &before = byRunner[i - 1][k];
				moves += !now[k].dead && now[k].slot == before.slot && (now[k].x != before.x || now[k].y != before.y);
			}
	}
	EXPECT_EQ(steps, game.simFrame);
	// The comparison means something only if the match did things: pieces
	// spawned and moved.
	EXPECT_GT(byRunner.back().size(), 100u);
	EXPECT_GT(moves, 1000);

	// Another seed gives another match.
	MatchRunner other(seed + 1);
	other.run(steps);
	EXPECT_NE(byRunner.back(), records(*other.game));
}

TEST_F(SimTest, StopsAfterTheStepInWhichAKingFell)
{
	useCornerKings();
	test::InDirectory here(dir.path());
	MatchRunner runner(3);
	runner.run(100);
	EXPECT_TRUE(runner.over());
	EXPECT_EQ(1, runner.steps());
	EXPECT_EQ("BLACK WINS!", runner.result());
	EXPECT_EQ(0, runner.liveCount(Side::White));
	EXPECT_EQ(1, runner.liveCount(Side::Black));
}

TEST_F(SimTest, PrintsOneLinePerMatchAndTheSummaryWithoutWritingALog)
{
	const ToolRun run = runSim(dir.path(), "--seed 11 --steps 300");
	ASSERT_EQ(0, run.code) << run.err;
	EXPECT_EQ("", run.err);
	EXPECT_FALSE(fs::exists(dir / "Velmor.log"));

	test::InDirectory here(dir.path());
	MatchRunner runner(11);
	runner.run(300);
	EXPECT_EQ(std::vector<std::string>({resultLine(11, runner),
		"matches=1 white_wins=0 black_wins=0 draws=0 unfinished=1"}), test::lines(run.out));
	EXPECT_EQ(300, runner.steps());
	EXPECT_EQ("running", runner.result());
}

TEST_F(SimTest, PlaysSeveralMatchesWithConsecutiveSeeds)
{
	const ToolRun shipped = runSim(dir.path(), "--seed 4294967293 --steps 40 --matches 3");
	ASSERT_EQ(0, shipped.code) << shipped.err << shipped.out;
	std::vector<std::string> expected;
	{
		test::InDirectory here(dir.path());
		for(uint32_t seed : {4294967293u, 4294967294u, 4294967295u})
		{
			MatchRunner runner(seed);
			runner.run(40);
			expected.push_back(resultLine(seed, runner));
		}
	}
	expected.push_back("matches=3 white_wins=0 black_wins=0 draws=0 unfinished=3");
	EXPECT_EQ(expected, test::lines(shipped.out));

	useCornerKings();
	const ToolRun ended = runSim(dir.path(), "--seed 5 --matches 2 --steps 100");
	ASSERT_EQ(0, ended.code) << ended.err;
	EXPECT_EQ(std::vector<std::string>({
		"seed=5 step=1 white=0 black=1 result=BLACK WINS!",
		"seed=6 step=1 white=0 black=1 result=BLACK WINS!",
		"matches=2 white_wins=0 black_wins=2 draws=0 unfinished=0"}), test::lines(ended.out));
}

TEST_F(SimTest, DumpsTheLivePiecesInSlotOrder)
{
	std::string expected = "slot,type,side,x,y,energy\n";
	std::string firstLine;
	int live = 0;
	{
		test::InDirectory here(dir.path());
		MatchRunner runner(2);
		runner.run(600);
		firstLine = resultLine(2, runner);
		for(const Piece &piece : runner.game->pool->pieces)
			if(!piece.dead)
			{
				++live;
				expected += std::to_string(piece.slot) + "," + piece.type->name + ","
					+ (piece.side == Side::White ? "White" : "Black") + "," + std::to_string(piece.x) + ","
					+ std::to_string(piece.y) + "," + std::to_string(piece.energy) + "\n";
			}
	}
	ASSERT_GT(live, 30);

	const ToolRun toOutput = runSim(dir.path(), "--seed 2 --steps 600 --dump -");
	ASSERT_EQ(0, toOutput.code) << toOutput.err;
	EXPECT_EQ(firstLine + "\nmatches=1 white_wins=0 black_wins=0 draws=0 unfinished=1\n" + expected, toOutput.out);

	const ToolRun toFile = runSim(dir.path(), "--dump pieces.csv --steps 600 --seed 2");
	ASSERT_EQ(0, toFile.code) << toFile.err;
	EXPECT_EQ(2u, test::lines(toFile.out).size());
	EXPECT_EQ(expected, test::readFile(dir / "pieces.csv"));
}

TEST_F(SimTest, RefusesBadArgumentsWithUsage)
{
	const char *const cases[] = {
		"--bogus",
		"extra",
		"--seed",
		"--seed x",
		"--seed -1",
		"--seed +4",
		"--seed 4294967296",
		"--steps 2147483648",
		"--steps 1.5",
		"--matches 0",
		"--seed 4294967295 --matches 2",
		"--dump - --matches 2",
		"--dump ''",
		"--dump no/such/folder/x.csv",
	};
	for(const char *arguments : cases)
	{
		const ToolRun run = runSim(dir.path(), arguments);
		EXPECT_EQ(2, run.code) << arguments;
		EXPECT_EQ("", run.out) << arguments;
		EXPECT_NE(std::string::npos, run.err.find("usage: velmor-sim [--seed S] [--steps N] [--matches K] [--dump FILE]"))
			<< arguments << ": " << run.err;
	}
}

TEST_F(SimTest, RefusesADataSetThatCannotMakeAMatch)
{
	struct Case {
		const char *file;
		const char *text;
		const char *reason;
	};
	const Case cases[] = {
		{"Resources/Pieces/pieces", "pawn knight bishop rook queen\n", "found 5"},
		{"Resources/AI/behaviours", "hunter\n", "found 1"},
	};
	for(const Case &c : cases)
	{
		test::TempDir broken;
		test::copyShippedResources(broken.path());
		test::writeFile(broken / c.file, c.text);
		const ToolRun run = runSim(broken.path(), "--steps 10");
		EXPECT_EQ(1, run.code) << c.file;
		EXPECT_EQ("", run.out) << c.file;
		ASSERT_EQ(1u, test::lines(run.err).size()) << run.err;
		EXPECT_NE(std::string::npos, run.err.find(c.reason)) << run.err;
		EXPECT_FALSE(fs::exists(broken / "Velmor.log"));
	}
}

TEST_F(SimTest, SaysSoWhenThereIsNoDisplay)
{
	const ToolRun run = runSim(dir.path(), "--steps 10", "env -u DISPLAY");
	EXPECT_EQ(1, run.code);
	EXPECT_EQ("", run.out);
	EXPECT_NE(std::string::npos, run.err.find("xvfb-run")) << run.err;
}
