// The headless match runner: the match it plays must be exactly the one the
// game's screen plays from the same seed, its command line must say what it
// did in the documented lines whatever the number of threads, refuse bad
// arguments and refuse a data set that cannot make a match, and it must run
// with no display at all.

#include "support/SharedContext.h"
#include "support/TestSupport.h"

#include "app/Game.h"
#include "commander/Commander.h"
#include "content/ChessSet.h"
#include "foundation/Fnv1a.h"
#include "match/Match.h"
#include "match/StateHash.h"
#include "screen/KeyState.h"
#include "screen/MatchScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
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
		bool operator!=(const Record &other) const { return !(*this == other); }
	};

	std::ostream &operator<<(std::ostream &out, const Record &r)
	{
		return out << "{slot " << r.slot << " at " << r.x << "," << r.y << " energy " << r.energy
			<< (r.dead ? " dead" : " live") << " side " << int(r.side) << " type " << r.type << "}";
	}

	// Every record that ever held a piece, dead ones included.
	std::vector<Record> records(const Match &match)
	{
		std::vector<Record> result;
		for(const Piece &piece : match.pieces())
		{
			if(!piece.type)
				continue;
			int type = 0;
			while(match.chessSet()[type].get() != piece.type)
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

	std::unique_ptr<Match> loadMatch(uint32_t seed)
	{
		std::string problem;
		std::unique_ptr<Match> match = Match::load(seed, problem);
		EXPECT_TRUE(match) << problem;
		return match;
	}

	// At most that many steps, as the runner plays them: a finished match
	// takes no more.
	void play(Match &match, int32_t steps)
	{
		for(int32_t i = 0; i < steps; ++i)
			match.step();
	}

	std::string resultLine(uint32_t seed, const Match &match)
	{
		return "seed=" + std::to_string(seed) + " step=" + std::to_string(match.steps())
			+ " white=" + std::to_string(match.liveCount(Side::White))
			+ " black=" + std::to_string(match.liveCount(Side::Black)) + " result=" + resultText(match.result());
	}

	class SimTest : public ::testing::Test {
	protected:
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
	};
}

TEST_F(SimTest, PlaysTheSameMatchAsTheGameScreenStepByStep)
{
	const uint32_t seed = 7;
	const int steps = 2000;
	test::InDirectory here(dir.path());

	// The match stepped alone, as the runner steps it, beside the match the
	// screen holder builds at the window's start and the screen steps once a
	// frame with no events. Each draws from its own generator, so they run
	// side by side.
	std::unique_ptr<Match> direct = loadMatch(seed);
	ASSERT_TRUE(direct);
	Game menu(seed);
	ASSERT_TRUE(menu.screen()) << menu.problem();
	ASSERT_EQ(records(*direct), records(*menu.match()));

	std::vector<Record> before = records(*direct);
	int moves = 0;
	for(int i = 0; i < steps; ++i)
	{
		direct->step();
		menu.screen()->update();
		const std::vector<Record> now = records(*direct);
		ASSERT_EQ(now, records(*menu.match())) << "after step " << i + 1;
		for(size_t k = 0; k < now.size() && k < before.size(); ++k)
			moves += !now[k].dead && now[k].slot == before[k].slot
				&& (now[k].x != before[k].x || now[k].y != before[k].y);
		before = now;
	}
	EXPECT_EQ(steps, direct->steps());
	EXPECT_EQ(steps, menu.match()->steps());
	// The comparison means something only if the match did things: pieces
	// spawned and moved.
	EXPECT_GT(before.size(), 100u);
	EXPECT_GT(moves, 1000);

	// Another seed gives another match.
	std::unique_ptr<Match> other = loadMatch(seed + 1);
	ASSERT_TRUE(other);
	play(*other, steps);
	EXPECT_NE(before, records(*other));
}

TEST_F(SimTest, StopsAfterTheStepInWhichAKingFell)
{
	useCornerKings();
	test::InDirectory here(dir.path());
	std::unique_ptr<Match> match = loadMatch(3);
	ASSERT_TRUE(match);
	play(*match, 100);
	EXPECT_TRUE(match->over());
	EXPECT_EQ(1, match->steps());
	EXPECT_EQ(MatchResult::BlackWins, match->result());
	EXPECT_STREQ("BLACK WINS!", resultText(match->result()));
	EXPECT_EQ(0, match->liveCount(Side::White));
	EXPECT_EQ(1, match->liveCount(Side::Black));
}

TEST_F(SimTest, PrintsOneLinePerMatchAndTheSummaryWithoutWritingALog)
{
	const ToolRun run = runSim(dir.path(), "--seed 11 --steps 300");
	ASSERT_EQ(0, run.code) << run.err;
	EXPECT_EQ("", run.err);
	EXPECT_FALSE(fs::exists(dir / "Velmor.log"));

	test::InDirectory here(dir.path());
	std::unique_ptr<Match> match = loadMatch(11);
	ASSERT_TRUE(match);
	play(*match, 300);
	EXPECT_EQ(std::vector<std::string>({resultLine(11, *match),
		"matches=1 white_wins=0 black_wins=0 draws=0 unfinished=1"}), test::lines(run.out));
	EXPECT_EQ(300, match->steps());
	EXPECT_STREQ("running", resultText(match->result()));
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
			std::unique_ptr<Match> match = loadMatch(seed);
			ASSERT_TRUE(match);
			play(*match, 40);
			expected.push_back(resultLine(seed, *match));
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

// The threads share the seeds out among themselves, but the lines come out in
// seed order: the output is the same byte for byte whatever their number.
TEST_F(SimTest, PrintsTheSameWhateverTheNumberOfThreads)
{
	struct Case {
		const char *data;
		const char *arguments;
	};
	const Case cases[] = {
		{"shipped", "--seed 20 --steps 400 --matches 9"},
		{"shipped, one match", "--seed 20 --steps 400 --matches 1"},
	};
	for(const Case &c : cases)
	{
		SCOPED_TRACE(std::string(c.data) + ": " + c.arguments);
		const ToolRun single = runSim(dir.path(), std::string(c.arguments) + " --jobs 1");
		ASSERT_EQ(0, single.code) << single.err;
		EXPECT_EQ("", single.err);
		const std::vector<std::string> lines = test::lines(single.out);
		ASSERT_FALSE(lines.empty());
		// One line a match, in seed order, then the summary.
		for(size_t k = 0; k + 1 < lines.size(); ++k)
			EXPECT_EQ(lines[k].compare(0, 8, "seed=" + std::to_string(20 + k) + " "), 0) << lines[k];
		EXPECT_EQ(lines.back().compare(0, 8, "matches="), 0) << lines.back();

		for(const char *jobs : {"2", "3", "16"})
		{
			const ToolRun several = runSim(dir.path(), std::string(c.arguments) + " --jobs " + jobs);
			EXPECT_EQ(0, several.code) << jobs << ": " << several.err;
			EXPECT_EQ("", several.err) << jobs;
			EXPECT_EQ(single.out, several.out) << "--jobs " << jobs;
		}
	}

	// Matches that end at once and matches that run on, mixed: the quick
	// ones finish first but wait for their turn to be printed.
	useCornerKings();
	const ToolRun single = runSim(dir.path(), "--seed 30 --steps 50 --matches 7 --jobs 1");
	ASSERT_EQ(0, single.code) << single.err;
	const ToolRun three = runSim(dir.path(), "--seed 30 --steps 50 --matches 7 --jobs 3");
	ASSERT_EQ(0, three.code) << three.err;
	EXPECT_EQ(single.out, three.out);
	EXPECT_EQ(8u, test::lines(three.out).size());
}

TEST_F(SimTest, DumpsTheLivePiecesInSlotOrder)
{
	std::string expected = "slot,type,side,x,y,energy\n";
	std::string firstLine;
	int live = 0;
	{
		test::InDirectory here(dir.path());
		std::unique_ptr<Match> match = loadMatch(2);
		ASSERT_TRUE(match);
		play(*match, 600);
		firstLine = resultLine(2, *match);
		for(const Piece &piece : match->pieces())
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
		"--jobs",
		"--jobs 0",
		"--jobs 00",
		"--jobs x",
		"--jobs ''",
		"--jobs -1",
		"--jobs +2",
		"--jobs 1.5",
		"--jobs 2x",
		"--jobs ' 2'",
		"--jobs 1025",
		"--jobs 99999999999999999999",
		"--matches 3 --jobs 0",
		"--white",
		"--white expert",
		"--black Hard",
		"--black ''",
		"--white 'easy '",
		"--merge",
		"--seed 1 --merge a.txt",
		// An option given twice would silently play another run than asked.
		"--seed 1 --seed 2",
		"--steps 10 --steps 10",
		"--matches 2 --seed 3 --matches 2",
		"--jobs 1 --jobs 2",
		"--white easy --white hard",
		"--black none --black none",
		"--dump a.csv --dump b.csv",
		"--replay a --replay b",
		"--data-digest --data-digest",
		// The record tells one match, and goes where nothing else goes.
		"--stats - --matches 2",
		"--stats ''",
		"--stats",
		"--stats no/such/folder/x.csv",
		"--stats a.csv --stats b.csv",
		"--stats a.csv --dump a.csv",
		"--stats - --dump -",
		// A tournament brings its sides, matches and seeds, and its pairs
		// must be said.
		"--tournament hard",
		"--tournament hard expert --pairs 2",
		"--tournament hard easy",
		"--pairs 3",
		"--tournament hard easy --pairs 0",
		"--tournament hard easy --pairs x",
		"--tournament hard easy --pairs 2 --pairs 2",
		"--tournament hard easy --tournament hard easy --pairs 2",
		"--tournament hard easy --pairs 2 --matches 2",
		"--tournament hard easy --pairs 2 --white easy",
		"--tournament hard easy --pairs 2 --black easy",
		"--tournament hard easy --pairs 2 --dump -",
		"--tournament hard easy --pairs 2 --stats -",
		"--tournament hard easy --pairs 2 --data-digest",
		"--replay a --tournament hard easy --pairs 2",
		"--seed 4294967295 --tournament hard easy --pairs 2",
		"--sprt 0 40 0.05 0.05",
		"--tournament hard easy --pairs 2 --sprt 0 40 0.05",
		"--tournament hard easy --pairs 2 --sprt 40 0 0.05 0.05",
		"--tournament hard easy --pairs 2 --sprt 0 0 0.05 0.05",
		"--tournament hard easy --pairs 2 --sprt 0 40 0 0.05",
		"--tournament hard easy --pairs 2 --sprt 0 40 0.05 -0.05",
		"--tournament hard easy --pairs 2 --sprt 0 40 0.5 0.5",
		"--tournament hard easy --pairs 2 --sprt 0 inf 0.05 0.05",
		"--tournament hard easy --pairs 2 --sprt nan 40 0.05 0.05",
		"--tournament hard easy --pairs 2 --sprt 0 0x10 0.05 0.05",
		"--tournament hard easy --pairs 2 --sprt 0 40 0.05 0.05x",
		"--tournament hard easy --pairs 2 --sprt -3000 40 0.05 0.05",
		"--tournament hard easy --pairs 2 --sprt 0 40 0.05 0.05 --sprt 0 40 0.05 0.05",
	};
	for(const char *arguments : cases)
	{
		const ToolRun run = runSim(dir.path(), arguments);
		EXPECT_EQ(2, run.code) << arguments;
		EXPECT_EQ("", run.out) << arguments;
		EXPECT_NE(std::string::npos,
			run.err.find("usage: velmor-sim [--seed S] [--steps N] [--matches K] [--jobs N] [--dump FILE]"))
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

// A balancing run goes on a server with no display: the runner needs none,
// and plays there just what it plays on a desktop.
TEST_F(SimTest, RunsWithoutADisplay)
{
	const char *const cases[] = {
		"--seed 11 --steps 300",
		"--seed 40 --steps 200 --matches 4 --jobs 2",
		"--seed 2 --steps 100 --dump -",
	};
	for(const char *arguments : cases)
	{
		const ToolRun withDisplay = runSim(dir.path(), arguments);
		ASSERT_EQ(0, withDisplay.code) << arguments << ": " << withDisplay.err;
		const ToolRun headless = runSim(dir.path(), arguments, "env -u DISPLAY -u WAYLAND_DISPLAY");
		EXPECT_EQ(0, headless.code) << arguments << ": " << headless.err;
		EXPECT_EQ("", headless.err) << arguments;
		EXPECT_EQ(withDisplay.out, headless.out) << arguments;
		EXPECT_FALSE(headless.out.empty()) << arguments;
	}
}

// Commanders play in the runner exactly as the game has them play: right
// after each step, White's first. The lines keep their shape and do not
// depend on the number of threads.
TEST_F(SimTest, PlaysATournamentOfCommandersTheSameWhateverTheNumberOfThreads)
{
	const std::string arguments = "--seed 1 --matches 4 --steps 4000 --white hard --black easy";
	const ToolRun single = runSim(dir.path(), arguments + " --jobs 1");
	ASSERT_EQ(0, single.code) << single.err;
	EXPECT_EQ("", single.err);
	const ToolRun two = runSim(dir.path(), arguments + " --jobs 2");
	EXPECT_EQ(single.out, two.out);

	const std::vector<std::string> lines = test::lines(single.out);
	ASSERT_EQ(5u, lines.size()) << single.out;
	const std::regex matchLine("seed=[1-4] step=[0-9]+ white=[0-9]+ black=[0-9]+ "
		"result=(running|WHITE WINS!|BLACK WINS!|DRAW!)");
	for(size_t k = 0; k < 4; ++k)
		EXPECT_TRUE(std::regex_match(lines[k], matchLine)) << lines[k];
	const std::regex summary("matches=4 white_wins=([0-9]+) black_wins=([0-9]+) draws=([0-9]+) unfinished=([0-9]+)");
	std::smatch counts;
	ASSERT_TRUE(std::regex_match(lines[4], counts, summary)) << lines[4];
	EXPECT_EQ(4, std::stoi(counts[1]) + std::stoi(counts[2]) + std::stoi(counts[3]) + std::stoi(counts[4]));

	// The first match, played here with the same commanders at the same
	// point of each step.
	test::InDirectory here(dir.path());
	std::unique_ptr<Match> match = loadMatch(1);
	ASSERT_TRUE(match);
	Commander white(*match, Side::White, Strength::Hard);
	Commander black(*match, Side::Black, Strength::Easy);
	Order order;
	for(int32_t i = 0; i < 4000 && !match->over(); ++i)
	{
		match->step();
		for(Commander *hand : {&white, &black})
			if(hand->decide(order))
				match->apply(order);
	}
	EXPECT_EQ(resultLine(1, *match), lines[0]);

	// Without commanders the same seeds play otherwise.
	const ToolRun alone = runSim(dir.path(), "--seed 1 --matches 4 --steps 4000");
	EXPECT_NE(alone.out, single.out);
	const ToolRun none = runSim(dir.path(), "--seed 1 --matches 4 --steps 4000 --white none --black none");
	EXPECT_EQ(alone.out, none.out);
}

TEST_F(SimTest, MergesTheMatchLinesOfSeveralRuns)
{
	test::writeFile(dir / "a.txt",
		"seed=1 step=100 white=3 black=4 result=WHITE WINS!\n"
		"seed=2 step=120000 white=30 black=40 result=running\n"
		"matches=2 white_wins=1 black_wins=0 draws=0 unfinished=1\n");
	test::writeFile(dir / "b.txt",
		"seed=3 step=50 white=0 black=9 result=BLACK WINS!\n"
		"seed=4 step=70 white=0 black=0 result=DRAW!\n"
		"seed=5 step=80 white=1 black=0 result=BLACK WINS!\n"
		"matches=3 white_wins=0 black_wins=2 draws=1 unfinished=0\n");
	// Two runs' outputs one after the other, each closed by its own line.
	test::writeFile(dir / "joined.txt",
		"seed=10 step=50 white=0 black=9 result=BLACK WINS!\n"
		"matches=1 white_wins=0 black_wins=1 draws=0 unfinished=0\n"
		"seed=11 step=70 white=0 black=0 result=DRAW!\n"
		"matches=1 white_wins=0 black_wins=0 draws=1 unfinished=0\n");
	// A run cut short between two lines (a full disk): its closing line is
	// missing, or it is another run's.
	test::writeFile(dir / "short.txt",
		"seed=12 step=50 white=0 black=9 result=BLACK WINS!\n"
		"seed=13 step=70 white=0 black=0 result=DRAW!\n");
	test::writeFile(dir / "wrongsum.txt",
		"seed=14 step=50 white=0 black=9 result=BLACK WINS!\n"
		"matches=2 white_wins=0 black_wins=1 draws=0 unfinished=0\n");
	test::writeFile(dir / "halfclosed.txt",
		"seed=15 step=50 white=0 black=9 result=BLACK WINS!\n"
		"matches=1 white_wins=0 black_wins=1 draws=0 unfinished=0\n"
		"seed=16 step=50 white=0 black=9 result=BLACK WINS!\n");
	test::writeFile(dir / "again.txt", "seed=2 step=10 white=3 black=4 result=WHITE WINS!\n");
	test::writeFile(dir / "twice.txt",
		"seed=7 step=10 white=3 black=4 result=DRAW!\n"
		"seed=7 step=10 white=3 black=4 result=DRAW!\n");
	test::writeFile(dir / "cut.txt", "seed=8 step=10 white=3 black=4 result=DRAW!\nseed=9 step=10 white=3\n");
	test::writeFile(dir / "odd.txt", "seed=8 step=10 white=3 black=4 result=maybe\n");
	test::writeFile(dir / "sign.txt", "seed=-8 step=10 white=3 black=4 result=DRAW!\n");
	test::writeFile(dir / "summary.txt", "matches=2 white_wins=1 black_wins=0 draws=0 unfinished=1\n");
	test::writeFile(dir / "empty.txt", "");

	const struct {
		const char *files;
		int code;
		const char *out;
		const char *error;
	} cases[] = {
		{"a.txt b.txt", 0, "matches=5 white_wins=1 black_wins=2 draws=1 unfinished=1\n", ""},
		{"b.txt a.txt", 0, "matches=5 white_wins=1 black_wins=2 draws=1 unfinished=1\n", ""},
		{"b.txt", 0, "matches=3 white_wins=0 black_wins=2 draws=1 unfinished=0\n", ""},
		{"b.txt joined.txt", 0, "matches=5 white_wins=0 black_wins=3 draws=2 unfinished=0\n", ""},
		{"a.txt short.txt", 2, "", "short.txt: ends after 2 seed= lines without the matches= line"},
		{"wrongsum.txt", 2, "", "wrongsum.txt:2: \"matches=2 white_wins=0 black_wins=1 draws=0 unfinished=0\" does "
			"not sum up the 1 seed= lines before it"},
		{"halfclosed.txt", 2, "", "halfclosed.txt: ends after 1 seed= lines without the matches= line"},
		{"a.txt again.txt", 2, "", "again.txt:1: seed 2 is counted twice"},
		{"a.txt a.txt", 2, "", "a.txt:1: seed 1 is counted twice"},
		{"twice.txt", 2, "", "twice.txt:2: seed 7 is counted twice"},
		{"a.txt cut.txt", 2, "", "cut.txt:2: not a match line"},
		{"odd.txt", 2, "", "odd.txt:1: unknown result \"maybe\""},
		{"sign.txt", 2, "", "sign.txt:1: not a match line"},
		{"a.txt missing.txt", 2, "", "cannot read \"missing.txt\""},
		{"summary.txt", 2, "", "summary.txt: holds no seed= line"},
		{"a.txt empty.txt", 2, "", "empty.txt: holds no seed= line"},
	};
	for(const auto &c : cases)
	{
		const ToolRun run = runSim(dir.path(), std::string("--merge ") + c.files);
		EXPECT_EQ(c.code, run.code) << c.files << ": " << run.err;
		EXPECT_EQ(c.out, run.out) << c.files;
		if(c.code)
		{
			EXPECT_NE(std::string::npos, run.err.find(c.error)) << c.files << ": " << run.err;
			EXPECT_NE(std::string::npos, run.err.find("velmor-sim --merge FILE...")) << run.err;
		}
		else
		{
			EXPECT_EQ("", run.err) << c.files;
		}
	}
}

// A tournament split by seed ranges adds up to the one run over all of them.
TEST_F(SimTest, MergedPartsOfATournamentSumToTheWholeRun)
{
	const std::string play = "--steps 3000 --white normal --black easy --jobs 1";
	const ToolRun whole = runSim(dir.path(), "--seed 1 --matches 6 " + play);
	ASSERT_EQ(0, whole.code) << whole.err;
	const ToolRun first = runSim(dir.path(), "--seed 1 --matches 2 " + play);
	const ToolRun second = runSim(dir.path(), "--seed 3 --matches 4 " + play);
	ASSERT_EQ(0, first.code + second.code);
	test::writeFile(dir / "first.txt", first.out);
	test::writeFile(dir / "second.txt", second.out);
	const ToolRun merged = runSim(dir.path(), "--merge second.txt first.txt");
	ASSERT_EQ(0, merged.code) << merged.err;
	EXPECT_EQ(test::lines(whole.out).back() + "\n", merged.out);
}

// A run whose output cannot be written must not end in success: a part of a
// tournament cut short would be added up as if it were whole.
TEST_F(SimTest, AnOutputThatCannotBeWrittenEndsTheRunInFailure)
{
	test::InDirectory here(dir.path());
	const std::unique_ptr<Match> match = loadMatch(5);
	const std::string replay = "velmor-replay 1\nseed 5\ndata " + runSim(dir.path(), "--data-digest").out
		+ "hash 0 " + Fnv1a::hex(stateHash(*match)) + "\nend 0 running\n";
	test::writeFile(dir / "game.velmor-replay", replay);
	test::writeFile(dir / "part.txt", runSim(dir.path(), "--matches 2 --steps 5").out);
	test::writeFile(dir / "pairs.txt", runSim(dir.path(), "--tournament easy none --pairs 2 --steps 5").out);
	const char *const cases[] = {
		"--matches 3 --steps 10",
		"--seed 4 --steps 10 --jobs 1",
		"--data-digest",
		"--replay game.velmor-replay",
		"--merge part.txt",
		"--tournament easy none --pairs 3 --steps 10",
		"--merge pairs.txt",
		"--seed 4 --steps 10 --stats -",
		"--replay game.velmor-replay --stats -",
	};
	for(const char *arguments : cases)
	{
		const ToolRun full = test::runProgram(dir.path(),
			"( '" + test::binaryDir() + "/tools/velmor-sim' " + arguments + " >/dev/full )");
		EXPECT_EQ(1, full.code) << arguments;
		EXPECT_EQ("velmor-sim: cannot write to standard output\n", full.err) << arguments;
		// The same run with somewhere to write succeeds.
		const ToolRun written = runSim(dir.path(), arguments);
		EXPECT_EQ(0, written.code) << arguments << ": " << written.err;
	}
}

// Results are kept only until their line is out: the largest run the
// options allow starts at once and prints in order.
TEST_F(SimTest, TheLargestNumberOfMatchesStartsAtOnce)
{
	const ToolRun run = runSim(dir.path(), "--seed 0 --matches 4294967295 --steps 0 --jobs 2 | head -n 3");
	EXPECT_EQ(test::lines(run.out), (std::vector<std::string>{
		"seed=0 step=0 white=1 black=1 result=running",
		"seed=1 step=0 white=1 black=1 result=running",
		"seed=2 step=0 white=1 black=1 result=running"})) << run.err;
}

// A dump that names the replay would empty it before it is read.
TEST_F(SimTest, ADumpNeverWritesOverTheReplayItReads)
{
	test::InDirectory here(dir.path());
	const std::unique_ptr<Match> match = loadMatch(5);
	const std::string replay = "velmor-replay 1\nseed 5\ndata " + runSim(dir.path(), "--data-digest").out
		+ "hash 0 " + Fnv1a::hex(stateHash(*match)) + "\nend 0 running\n";
	test::writeFile(dir / "game.velmor-replay", replay);
	fs::create_directory(dir / "sub");
	for(const char *dump : {"game.velmor-replay", "./game.velmor-replay", "sub/../game.velmor-replay"})
	{
		const ToolRun run = runSim(dir.path(), std::string("--replay game.velmor-replay --dump ") + dump);
		EXPECT_EQ(2, run.code) << dump;
		EXPECT_NE(std::string::npos, run.err.find("would write over the replay it reads")) << run.err;
		EXPECT_EQ(replay, test::readFile(dir / "game.velmor-replay")) << dump;
	}

	// The dump is opened once the replay has been played: one that cannot be
	// written fails after the replay's line.
	const ToolRun unwritable = runSim(dir.path(), "--replay game.velmor-replay --dump no/such/folder/x.csv");
	EXPECT_EQ(1, unwritable.code);
	EXPECT_EQ("replay game.velmor-replay: 1 hashes matched, step 0, result running\n", unwritable.out);
	EXPECT_EQ("velmor-sim: cannot write \"no/such/folder/x.csv\"\n", unwritable.err);
	const ToolRun dumped = runSim(dir.path(), "--replay game.velmor-replay --dump pieces.csv");
	EXPECT_EQ(0, dumped.code) << dumped.err;
	EXPECT_EQ(3u, test::lines(test::readFile(dir / "pieces.csv")).size());
}
