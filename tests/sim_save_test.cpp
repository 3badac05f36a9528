// velmor-sim's saves: a match saved where it stops and loaded goes on to the
// very match played straight, in the same lines and the same save; a save is
// checked against its own orders; a damaged one, a bad combination of
// options and a save that cannot be written are each refused with their
// reason and their status, leaving whatever was there as it was.

#include "support/TestSupport.h"

#include "foundation/Fnv1a.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
	namespace fs = std::filesystem;

	using ToolRun = test::ProgramRun;

	std::string simPath()
	{
		return "'" + test::binaryDir() + "/tools/velmor-sim'";
	}

	std::string resealed(std::string text)
	{
		text.erase(text.rfind("checksum "));
		Fnv1a checksum;
		checksum.addBytes(text.data(), text.size());
		return text + "checksum " + Fnv1a::hex(checksum.value()) + "\n";
	}

	class SimSaveTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
		}

		ToolRun sim(const std::string &arguments)
		{
			return test::runProgram(dir.path(), simPath() + " " + arguments);
		}

		std::string file(const std::string &name)
		{
			return test::readFile(dir / name);
		}

		test::TempDir dir;
	};
}

// The must-hold, headless: commanders on both sides, 10,000 steps straight,
// and the same match saved at step 4,000 and loaded for the 6,000 steps
// left. The end's lines and live pieces are the same, and so is the save
// at the end, which holds the state hash of every 600th step of the match.
TEST_F(SimSaveTest, AMatchSavedAndLoadedEndsAsTheMatchPlayedStraight)
{
	const std::string sides = "--seed 7 --white easy --black easy";
	const ToolRun straight = sim(sides + " --steps 10000 --save straight.velmor-save --dump straight.csv");
	ASSERT_EQ(straight.code, 0) << straight.err;
	const ToolRun first = sim(sides + " --steps 4000 --save half.velmor-save");
	ASSERT_EQ(first.code, 0) << first.err;
	EXPECT_EQ(first.out, "seed=7 step=4000 white=112 black=100 result=running\n"
		"matches=1 white_wins=0 black_wins=0 draws=0 unfinished=1\n");
	EXPECT_EQ(first.err, "");
	const ToolRun rest = sim("--load half.velmor-save --steps 6000 --save loaded.velmor-save --dump loaded.csv");
	ASSERT_EQ(rest.code, 0) << rest.err;
	EXPECT_EQ(rest.out, straight.out);
	EXPECT_TRUE(file("loaded.csv") == file("straight.csv"));
	EXPECT_TRUE(file("loaded.velmor-save") == file("straight.velmor-save"));
	// The match ended after the save: the end came from the loaded match.
	EXPECT_NE(straight.out.find("result=BLACK WINS!"), std::string::npos) << straight.out;
	const std::vector<std::string> lines = test::lines(file("loaded.velmor-save"));
	int hashes = 0;
	for(const std::string &line : lines)
		hashes += line.compare(0, 5, "hash ") == 0;
	// Every 600th step to 8,400, step 0, and the state hash at the end.
	EXPECT_EQ(hashes, 8400 / 600 + 1 + 1);

	// Loading without --steps goes on for 10,000 steps, as a match from a
	// seed plays them.
	const ToolRun loadedOn = sim("--load half.velmor-save");
	EXPECT_EQ(loadedOn.out, straight.out);
}

// --check-save plays the orders from the seed: a save made here matches; one
// whose history lost an order does not, at the first hash after it.
TEST_F(SimSaveTest, ASaveIsCheckedAgainstItsOrders)
{
	ASSERT_EQ(sim("--seed 3 --white hard --black normal --steps 1300 --save game.velmor-save").code, 0);
	ToolRun check = sim("--check-save game.velmor-save");
	EXPECT_EQ(check.code, 0) << check.err;
	EXPECT_EQ(check.out, "save game.velmor-save: matches its orders at step 1300\n");

	// The first order after the hash of step 600 left out of the history.
	std::vector<std::string> lines = test::lines(file("game.velmor-save"));
	size_t order = 0, history = 0;
	for(size_t k = 0; k < lines.size(); ++k)
	{
		if(lines[k].compare(0, 8, "history ") == 0)
			history = k;
		if(history && !order && k > history && lines[k].compare(0, 5, "hash ") != 0
			&& std::stoi(lines[k].substr(0, lines[k].find(' '))) > 600)
			order = k;
	}
	ASSERT_GT(order, history);
	lines.erase(lines.begin() + static_cast<long>(order));
	lines[history] = "history " + std::to_string(std::stoul(lines[history].substr(8)) - 1);
	std::string text;
	for(const std::string &line : lines)
		text += line + "\n";
	test::writeFile(dir / "forged.velmor-save", resealed(text));
	check = sim("--check-save forged.velmor-save");
	EXPECT_EQ(check.code, 1) << check.err;
	EXPECT_EQ(check.out, "save forged.velmor-save: differs from its orders at step 1200\n");
}

// A save the reader refuses: "FILE: reason" or "FILE:LINE: reason" on
// standard error, status 2; saved over another data set, status 1; nothing
// on standard output and nothing written.
TEST_F(SimSaveTest, ARefusedSaveIsToldWithItsReasonAndStatus)
{
	ASSERT_EQ(sim("--seed 3 --steps 200 --save game.velmor-save").code, 0);
	const std::string good = file("game.velmor-save");
	test::writeFile(dir / "cut.velmor-save", good.substr(0, good.size() / 3));
	std::string data = good;
	data.replace(data.find("data ") + 5, 16, "0000000000000000");
	test::writeFile(dir / "other.velmor-save", resealed(data));
	std::string money = good;
	money.replace(money.find("\nmoney ") + 7, 1, "x");
	test::writeFile(dir / "money.velmor-save", resealed(money));

	struct Case {
		const char *file;
		int code;
		std::string err;
	};
	const Case cases[] = {
		{"cut.velmor-save", 2, "cut.velmor-save: the file is cut short: it does not end with its checksum line\n"},
		{"money.velmor-save", 2, "money.velmor-save:6: the number \"x\" is not a whole number from -2147483648 to "
			"2147483647\n"},
		{"missing.velmor-save", 2, "missing.velmor-save: cannot be read: No such file or directory\n"},
		{"other.velmor-save", 1, "other.velmor-save: saved over another data set (data 0000000000000000, here "
			+ good.substr(good.find("data ") + 5, 16) + ")\n"},
	};
	for(const Case &each : cases)
		for(const std::string option : {"--load", "--check-save"})
		{
			SCOPED_TRACE(option + " " + each.file);
			const ToolRun run = sim(option + " " + each.file + (option == "--load" ? " --save again.velmor-save" : ""));
			EXPECT_EQ(run.code, each.code);
			EXPECT_EQ(run.err, each.err);
			EXPECT_EQ(run.out, "");
			EXPECT_FALSE(fs::exists(dir / "again.velmor-save"));
		}
}

// The saves' options with what they cannot go with: the usage, status 2,
// nothing played or written.
TEST_F(SimSaveTest, OptionsThatCannotGoTogetherAreRefused)
{
	ASSERT_EQ(sim("--seed 3 --steps 20 --save game.velmor-save").code, 0);
	const std::string before = file("game.velmor-save");
	const struct {
		const char *arguments;
		const char *reason;
	} cases[] = {
		{"--load game.velmor-save --seed 4", "--load goes on with the seed and the commanders of its save; it cannot be "
			"used with --seed"},
		{"--load game.velmor-save --white hard", "cannot be used with --white"},
		{"--load game.velmor-save --matches 2", "cannot be used with --matches"},
		{"--check-save game.velmor-save --steps 5", "--check-save takes no other argument"},
		{"--seed 1 --matches 2 --save x.velmor-save", "--save keeps one match; it cannot be used with several matches"},
		{"--replay r --save x.velmor-save", "--save keeps a match played here, not a replay's"},
		{"--tournament easy none --pairs 2 --save x.velmor-save", "cannot be used with --save"},
		{"--seed 1 --save x.velmor-save --dump x.velmor-save", "--save and --dump both write \"x.velmor-save\""},
		{"--load game.velmor-save --dump game.velmor-save", "--dump \"game.velmor-save\" would write over the save it reads"},
		{"--load game.velmor-save --stats ./game.velmor-save", "would write over the save it reads"},
		{"--save", "--save needs a value"},
		{"--load game.velmor-save --load game.velmor-save", "--load is given twice"},
	};
	for(const auto &each : cases)
	{
		SCOPED_TRACE(each.arguments);
		const ToolRun run = sim(each.arguments);
		EXPECT_EQ(run.code, 2);
		EXPECT_NE(run.err.find(each.reason), std::string::npos) << run.err;
		EXPECT_NE(run.err.find("velmor-sim --load FILE [--steps N] [--save FILE]"), std::string::npos) << run.err;
		EXPECT_EQ(run.out, "");
	}
	EXPECT_EQ(file("game.velmor-save"), before);
	EXPECT_FALSE(fs::exists(dir / "x.velmor-save"));
}

// A save that cannot be written whole leaves the name as it was: a folder
// that is a file, a device, a disk that fills up half-way (a limit on the
// file size stands in for it). The match's lines are out; the status is 1.
TEST_F(SimSaveTest, ASaveThatCannotBeWrittenLeavesTheNameAsItWas)
{
	test::writeFile(dir / "plain", "a file\n");
	ToolRun run = sim("--seed 3 --steps 50 --save plain/game.velmor-save");
	EXPECT_EQ(run.code, 1);
	EXPECT_EQ(run.err, "velmor-sim: cannot save the match to \"plain/game.velmor-save\": cannot make a file in the "
		"folder plain: Not a directory\n");
	EXPECT_EQ(test::lines(run.out).size(), 2u);

	run = sim("--seed 3 --steps 50 --save /dev/full");
	EXPECT_EQ(run.code, 1);
	EXPECT_EQ(run.err, "velmor-sim: cannot save the match to \"/dev/full\": it is not a file, and only a file is "
		"written over\n");

	test::writeFile(dir / "game.velmor-save", "the old save\n");
	run = test::runProgram(dir.path(), "bash -c 'trap \"\" XFSZ; ulimit -f 16; exec " + simPath()
		+ " --seed 3 --steps 2000 --save game.velmor-save'");
	EXPECT_EQ(run.code, 1);
	EXPECT_EQ(run.err, "velmor-sim: cannot save the match to \"game.velmor-save\": writing failed: File too large\n");
	EXPECT_EQ(file("game.velmor-save"), "the old save\n");
	for(const fs::directory_entry &entry : fs::directory_iterator(dir.path()))
		EXPECT_TRUE(entry.path().filename() == "game.velmor-save" || entry.path().filename() == "plain"
			|| entry.path().filename() == "Resources") << entry.path();

	// Standard output that takes nothing fails the run, as for every other.
	ASSERT_EQ(sim("--seed 3 --steps 20 --save ok.velmor-save").code, 0);
	for(const char *arguments : {"--load ok.velmor-save --steps 3", "--check-save ok.velmor-save"})
	{
		const ToolRun full = test::runProgram(dir.path(), "( " + simPath() + " " + arguments + " >/dev/full )");
		EXPECT_EQ(full.code, 1) << arguments;
		EXPECT_EQ(full.err, "velmor-sim: cannot write to standard output\n") << arguments;
	}
}
