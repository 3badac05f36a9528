// The data checker: the shipped data set checks clean, and each kind of mistake
// an author makes in a copy of it gives its line, at the right file and line,
// with the right severity and exit code.

#include "support/TestSupport.h"

#include "screen/panel/ButtonList.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {
	namespace fs = std::filesystem;

	using ToolRun = test::ProgramRun;

	// Runs the built velmor-check in a folder, as an author would.
	ToolRun runCheck(const std::string &folder, const std::string &arguments)
	{
		// The quotes keep a build path with spaces in one piece. The arguments stay outside them,
		// so "Resources Resources" arrives as two arguments and an empty string as none.
		return test::runProgram(folder, "'" + test::binaryDir() + "/tools/velmor-check' " + arguments);
	}

	// One flat colour is enough, as the cases here depend on a picture's size and not on what it
	// shows.
	void savePicture(const std::string &path, unsigned width, unsigned height)
	{
		sf::Image image;
		image.create(width, height, sf::Color(40, 80, 120));
		// A failed ASSERT leaves this helper but not its caller, so the test is marked as failed
		// and still runs on.
		ASSERT_TRUE(image.saveToFile(path)) << path;
	}

	// Changes the first match only. Callers put line breaks around short numbers, as in "\n30\n",
	// so that a whole line is hit and not some digits within a longer number.
	void replaceIn(const std::string &path, const std::string &from, const std::string &to)
	{
		std::string text = test::readFile(path);
		size_t at = text.find(from);
		// Without this, a change in the shipped data could turn a case into one that breaks
		// nothing. Leaving here also keeps the file as it was.
		ASSERT_NE(std::string::npos, at) << from << " in " << path;
		test::writeFile(path, text.replace(at, from.size(), to));
	}

	// Relies on the file ending in a line break; otherwise the new text would join the last line
	// and the expected line number would be off by one.
	void appendTo(const std::string &path, const std::string &text)
	{
		test::writeFile(path, test::readFile(path) + text);
	}

	// A checker line: it starts with "file:line: severity: " and holds a
	// telling part of the message.
	struct Expected {
		// Has to stand at the very beginning of the printed line.
		std::string start;
		// Looked for behind start. Left empty, it matches anything, for cases where the wording
		// does not matter.
		std::string part;
	};

	struct BrokenCopy {
		const char *what;
		// Gets the path of the copied Resources folder with its closing slash, so a file name can
		// be added directly.
		std::function<void(const std::string &resources)> breakIt;
		// In the order in which the checker prints them, and complete: one line too many fails the
		// case as well.
		std::vector<Expected> lines;
		// The closing line of the output. The expected exit code is derived from it.
		const char *count;
	};

	// A copy of the shipped data set. The pictures and the Button list are
	// made by a generator; while they are not there yet, pictures of the
	// right sizes and a Button list of every command stand in, so that each
	// broken copy shows only its own mistake.
	class CheckTest : public ::testing::Test {
	protected:
		// The shipped files are copied first and only the gaps are filled, so real pictures and a
		// real Button list take precedence. The sizes are the ones the checker accepts without a
		// line, as the wrong-size cases below show.
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			const std::string images = dir / "Resources/Images/";
			fs::create_directories(images);
			if(!fs::exists(images + "piece_sprites.png"))
				savePicture(images + "piece_sprites.png", 192, 214);
			if(!fs::exists(images + "Interface.png"))
				savePicture(images + "Interface.png", 2048, 1024);
			if(!fs::exists(images + "Help.png"))
				savePicture(images + "Help.png", 1024, 768);
			if(!fs::exists(dir / "Resources/buttons"))
			{
				std::string buttons;
				int i = 0;
				for(const std::string &name : commandNames())
				{
					// Six columns 32 apart and rows 30 apart leave gaps between Buttons of 30 x
					// 20, so none overlap. The last column ends at 820 + 160 + 30 = 1010 and the
					// fifth row, which holds the last of 27 commands, at 600 + 120 + 20 = 740,
					// both inside the 1024 x 768 window.
					buttons += std::to_string(820 + (i % 6) * 32) + " " + std::to_string(600 + (i / 6) * 30)
						+ " 30 20 " + name + "\n";
					++i;
				}
				test::writeFile(dir / "Resources/buttons", buttons);
			}
		}

		test::TempDir dir;
	};
}

// Run from the source folder without an argument, so this also covers the default folder name.
// Warnings count here too: the shipped data must give neither kind.
TEST(CheckShipped, TheShippedDataSetChecksClean)
{
	const ToolRun run = runCheck(test::sourceDir(), "");
	EXPECT_EQ("0 errors, 0 warnings\n", run.out);
	EXPECT_EQ(0, run.code);
	EXPECT_EQ("", run.err);
}

TEST_F(CheckTest, EachMistakeGivesItsLine)
{
	// Each entry damages its own copy, and its lines name the place as file and line, or as the
	// file alone where no single line is to blame. One mistake may give two lines: without the
	// behaviour list, both the missing file and the count of 0 are reported.
	const BrokenCopy cases[] = {
		{"nothing broken", [](const std::string &) {}, {}, "0 errors, 0 warnings"},
		{"unknown behaviour key", [](const std::string &r) { appendTo(r + "AI/hunter", "enemy_cuver 2\n"); },
			{{"Resources/AI/hunter:6: warning: ", "\"enemy_cuver\""}}, "0 errors, 1 warning"},
		{"weight that is no number", [](const std::string &r) { replaceIn(r + "AI/hunter", "-1", "-1x"); },
			{{"Resources/AI/hunter:3: error: ", "\"-1x\""}}, "1 error, 0 warnings"},
		{"key without a weight", [](const std::string &r) { appendTo(r + "AI/soldier", "friend_cover\n"); },
			{{"Resources/AI/soldier:6: error: ", "friend_cover"}}, "1 error, 0 warnings"},
		{"missing behaviour file", [](const std::string &r) { fs::remove(r + "AI/charge"); },
			{{"Resources/AI/charge: error: ", ""}}, "1 error, 0 warnings"},
		{"one behaviour", [](const std::string &r) { test::writeFile(r + "AI/behaviours", "hunter\n"); },
			{{"Resources/AI/behaviours: error: ", "found 1"}}, "1 error, 0 warnings"},
		{"no behaviour list", [](const std::string &r) { fs::remove(r + "AI/behaviours"); },
			{{"Resources/AI/behaviours: error: ", ""}, {"Resources/AI/behaviours: error: ", "found 0"}},
			"2 errors, 0 warnings"},
		{"unknown offset tag", [](const std::string &r) { appendTo(r + "Pieces/knight", "am 1 1\n"); },
			{{"Resources/Pieces/knight:13: warning: ", "\"am\""}}, "0 errors, 1 warning"},
		{"offset entry cut short", [](const std::string &r) { replaceIn(r + "Pieces/rook", "ma 0 -8\n", "ma 0\n"); },
			{{"Resources/Pieces/rook:36: error: ", "\"ma\""}}, "1 error, 0 warnings"},
		{"offset that is no number", [](const std::string &r) { replaceIn(r + "Pieces/bishop", "ma 2 2", "ma two 2"); },
			{{"Resources/Pieces/bishop:6: error: ", "\"two\""}}, "1 error, 0 warnings"},
		{"rate that is no number", [](const std::string &r) { replaceIn(r + "Pieces/knight", "\n30\n", "\nfast\n"); },
			{{"Resources/Pieces/knight:2: error: ", "\"fast\""}}, "1 error, 0 warnings"},
		{"five types", [](const std::string &r) { test::writeFile(r + "Pieces/pieces", "pawn knight bishop\nrook queen\n"); },
			{{"Resources/Pieces/pieces: error: ", "found 5"}}, "1 error, 0 warnings"},
		{"sixth type not the king",
			[](const std::string &r) { test::writeFile(r + "Pieces/pieces", "pawn knight bishop\nrook king queen\n"); },
			{{"Resources/Pieces/pieces:2: error: ", "\"queen\", is named \"Queen\", not \"King\""}}, "1 error, 0 warnings"},
		{"name no panel command knows", [](const std::string &r) { replaceIn(r + "Pieces/pawn", "Pawn", "Pwn"); },
			{{"Resources/Pieces/pawn:1: warning: ", "\"Pwn\""}}, "0 errors, 1 warning"},
		{"two types of one name",
			[](const std::string &r) { test::writeFile(r + "Pieces/pieces", "pawn knight bishop\nrook queen king\n\npawn\n"); },
			{{"Resources/Pieces/pieces:4: warning: ", "as \"pawn\" on line 1"}}, "0 errors, 1 warning"},
		{"a file listed twice says its mistake once",
			[](const std::string &r)
			{
				test::writeFile(r + "Pieces/pieces", "pawn knight bishop\nrook queen king pawn\n");
				appendTo(r + "Pieces/pawn", "am 1 1\n");
			},
			{{"Resources/Pieces/pawn:17: warning: ", "\"am\""},
				{"Resources/Pieces/pieces:2: warning: ", "as \"pawn\" on line 1"}}, "0 errors, 2 warnings"},
		{"rates of 0 and below",
			[](const std::string &r)
			{
				replaceIn(r + "Pieces/knight", "\n30\n", "\n0\n");
				replaceIn(r + "Pieces/rook", "\n26\n", "\n-5\n");
			},
			{{"Resources/Pieces/knight:2: error: ", "energy per turn 0"},
				{"Resources/Pieces/rook:2: error: ", "energy per turn -5"}}, "2 errors, 0 warnings"},
		{"rates above the cost of a turn",
			[](const std::string &r)
			{
				// The files are changed in another order than the lines are expected, pawn before
				// rook, which is their order in the list of pieces.
				replaceIn(r + "Pieces/rook", "\n26\n", "\n5000\n");
				// Exactly 2000 is still allowed: the knight must give no line, while the pawn at
				// 2001 does.
				replaceIn(r + "Pieces/knight", "\n30\n", "\n2000\n");
				replaceIn(r + "Pieces/pawn", "\n32\n", "\n2001\n");
			},
			{{"Resources/Pieces/pawn:2: warning: ", "energy per turn 2001 is above 2000"},
				{"Resources/Pieces/rook:2: warning: ", "energy per turn 5000 is above 2000: acts on every step;"
					" the surplus is dropped at the 32-bit limit"}}, "0 errors, 2 warnings"},
		{"sprite positions outside the sheet",
			[](const std::string &r)
			{
				replaceIn(r + "Pieces/queen", "\n9\n4\n", "\n9\n40\n");
				replaceIn(r + "Pieces/bishop", "\n3\n2\n", "\n3\n-1\n");
			},
			{{"Resources/Pieces/bishop:4: error: ", "sprite position -1"},
				{"Resources/Pieces/queen:4: error: ", "sprite position 40"}}, "2 errors, 0 warnings"},
		{"sheet of the wrong height", [](const std::string &r) { savePicture(r + "Images/piece_sprites.png", 192, 100); },
			{{"Resources/Images/piece_sprites.png: error: ", "not 214 pixels high"}}, "1 error, 0 warnings"},
		{"panel of the wrong size", [](const std::string &r) { savePicture(r + "Images/Interface.png", 1024, 1024); },
			{{"Resources/Images/Interface.png: error: ", "1024 x 1024, not 2048 x 1024"}}, "1 error, 0 warnings"},
		{"help smaller than the window", [](const std::string &r) { savePicture(r + "Images/Help.png", 1024, 700); },
			{{"Resources/Images/Help.png: warning: ", "smaller than the 1024 x 768 window"}}, "0 errors, 1 warning"},
		{"missing pictures", [](const std::string &r) { fs::remove_all(r + "Images"); },
			{{"Resources/Images/piece_sprites.png: error: ", ""}, {"Resources/Images/Interface.png: error: ", ""},
				{"Resources/Images/Help.png: error: ", ""}}, "3 errors, 0 warnings"},
		{"missing font", [](const std::string &r) { fs::remove(r + "Fonts/trabajo/Trabajo.otf"); },
			{{"Resources/Fonts/trabajo/Trabajo.otf: error: ", "font"}}, "1 error, 0 warnings"},
		{"missing Button list", [](const std::string &r) { fs::remove(r + "buttons"); },
			{{"Resources/buttons: error: ", ""}}, "1 error, 0 warnings"},
		{"Buttons that cannot work",
			[](const std::string &r)
			{
				// One fault for each line after the first. The squares at 0 and 5 are 10 wide and
				// share 5 pixels each way; 1020 + 10 = 1030 crosses the right edge at 1024, while
				// 2000 is wholly beyond it. The last line has no name, and the faults before it
				// must still be reported.
				test::writeFile(r + "buttons",
					"0 0 10 10 help\n"
					"5 5 10 10 select_all\n"
					"20 0 10 10 selct_pawn\n"
					"40 0 0 10 ai_pawn\n"
					"2000 0 10 10 ai_king\n"
					"1020 0 10 10 ai_queen\n"
					"50 50 10 10\n");
			},
			{{"Resources/buttons:2: warning: ", "\"select_all\" (5, 5, 10 x 10) overlaps the Button \"help\" (0, 0, 10 x 10) on line 1"},
				{"Resources/buttons:3: warning: ", "\"selct_pawn\" is no panel command"},
				{"Resources/buttons:4: warning: ", "\"ai_pawn\" (40, 0, 0 x 10) has no area"},
				{"Resources/buttons:5: warning: ", "\"ai_king\" (2000, 0, 10 x 10) lies outside the 1024 x 768 window"},
				{"Resources/buttons:6: warning: ", "\"ai_queen\" (1020, 0, 10 x 10) reaches outside the 1024 x 768 window"},
				{"Resources/buttons:7: error: ", ""}}, "1 error, 5 warnings"},
		{"Button with a word for a number",
			[](const std::string &r) { test::writeFile(r + "buttons", "0 0 10 10 help\n\n0 40 ten 10 help\n0 80 10 10 help\n"); },
			{{"Resources/buttons:3: error: ", "\"ten\""}}, "1 error, 0 warnings"},
	};

	for(const BrokenCopy &c : cases)
	{
		SCOPED_TRACE(c.what);
		// A new copy for each case, so that mistakes do not add up and the untouched data in dir
		// serves them all.
		test::TempDir copy;
		fs::copy(dir / "Resources", copy / "Resources", fs::copy_options::recursive);
		c.breakIt(copy / "Resources/");

		const ToolRun run = runCheck(copy.path(), "");
		const std::vector<std::string> got = test::lines(run.out);
		// One more than the expected lines, for the count at the end. Must stop on a mismatch,
		// since the loop indexes got by the expected lines.
		ASSERT_EQ(c.lines.size() + 1, got.size()) << run.out;
		for(size_t i = 0; i < c.lines.size(); ++i)
		{
			EXPECT_EQ(0u, got[i].find(c.lines[i].start)) << got[i];
			// The search begins behind start, so a word that also occurs in the file name cannot
			// pass for part of the message.
			EXPECT_NE(std::string::npos, got[i].find(c.lines[i].part, c.lines[i].start.size())) << got[i];
			// Needed where part is empty: a line that ends right after its severity would satisfy
			// both checks above.
			EXPECT_GT(got[i].size(), c.lines[i].start.size()) << "a line without a message";
		}
		EXPECT_EQ(c.count, got.back());
		// Asking rfind for position 0 tests for a prefix. Warnings alone leave the exit code at 0,
		// as in "0 errors, 1 warning"; any error makes it 1.
		EXPECT_EQ(std::string(c.count).rfind("0 errors", 0) == 0 ? 0 : 1, run.code);
		EXPECT_EQ("", run.err);
	}
}

TEST_F(CheckTest, ChecksTheFolderItIsGiven)
{
	appendTo(dir / "Resources/AI/hunter", "enemy_cuver 2\n");
	// After the renaming there is no Resources folder, so a checker that ignored its argument
	// could not find the data.
	fs::rename(dir / "Resources", dir / "MyData");
	// With or without the closing slash, the printed path must hold a single one, and it starts
	// with the folder as given.
	for(const char *argument : {"MyData", "MyData/"})
	{
		const ToolRun run = runCheck(dir.path(), argument);
		EXPECT_EQ(0, run.code) << argument;
		const std::vector<std::string> got = test::lines(run.out);
		ASSERT_EQ(2u, got.size()) << run.out;
		EXPECT_EQ(0u, got[0].find("MyData/AI/hunter:6: warning: ")) << got[0];
		EXPECT_EQ("0 errors, 1 warning", got[1]);
	}

	// A missing folder is one error with exit code 1, not a list of every file that is absent from
	// it.
	const ToolRun missing = runCheck(dir.path(), "Nowhere");
	EXPECT_EQ(1, missing.code);
	EXPECT_EQ("Nowhere: error: no such folder\n1 error, 0 warnings\n", missing.out);
}

// Exit code 2 sets wrong usage apart from the 1 for errors in the data. The usage goes to the
// error stream and nothing to the output, and "-x" is refused as an option, not looked up as a
// folder.
TEST_F(CheckTest, RefusesBadArgumentsWithUsage)
{
	for(const char *arguments : {"--bogus", "Resources Resources", "-x"})
	{
		const ToolRun run = runCheck(dir.path(), arguments);
		EXPECT_EQ(2, run.code) << arguments;
		EXPECT_EQ("", run.out) << arguments;
		EXPECT_NE(std::string::npos, run.err.find("usage: velmor-check [RESOURCES_DIR]")) << run.err;
	}
}
