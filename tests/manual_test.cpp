// The manual pages against the programs: every option a program's --help
// names has its entry in the program's page, every option the page describes
// is one the program takes, and the pages are roff that formats without a
// warning.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
	struct Program {
		const char *name;
		const char *path;
	};

	const Program programs[] = {
		{"velmor", "velmor"},
		{"velmor-sim", "tools/velmor-sim"},
		{"velmor-check", "tools/velmor-check"},
	};

	std::string pageFile(const Program &program)
	{
		return test::sourceDir() + "/packaging/man/" + program.name + ".6";
	}

	// The words of a text that are options: "-h", "--seed", "--data-digest",
	// without what is glued to them ("--seed,", "[--dump" or a roff quote).
	std::set<std::string> options(const std::string &text)
	{
		std::set<std::string> found;
		std::istringstream words(text);
		std::string word;
		while(words >> word)
		{
			const size_t start = word.find_first_not_of("[(\"");
			if(start == std::string::npos || word.compare(start, 1, "-") != 0)
				continue;
			size_t end = start;
			while(end < word.size() && (word[end] == '-' || std::islower(static_cast<unsigned char>(word[end]))))
				++end;
			const std::string option = word.substr(start, end - start);
			if(option.find_first_not_of('-') != std::string::npos)
				found.insert(option);
		}
		return found;
	}

	// A roff line as plain text: "\-" is a hyphen, font changes go.
	std::string plain(std::string line)
	{
		for(size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at))
			line.replace(at, 2, "-");
		for(const char *font : {"\\fB", "\\fI", "\\fR", "\\fP"})
			for(size_t at = line.find(font); at != std::string::npos; at = line.find(font, at))
				line.replace(at, 3, " ");
		return line;
	}

	// The page's lines under one section heading, as plain text.
	std::vector<std::string> section(const std::string &page, const std::string &heading)
	{
		std::vector<std::string> lines;
		bool inside = false;
		for(const std::string &line : test::lines(page))
		{
			if(line.compare(0, 4, ".SH ") == 0)
				inside = line == ".SH " + heading;
			else if(inside)
				lines.push_back(plain(line));
		}
		return lines;
	}

	// The options the page describes: the tags of the OPTIONS section's
	// entries, the line after each ".TP".
	std::set<std::string> describedOptions(const std::string &page)
	{
		std::set<std::string> found;
		const std::vector<std::string> lines = section(page, "OPTIONS");
		for(size_t i = 0; i + 1 < lines.size(); ++i)
			if(lines[i] == ".TP")
				for(const std::string &option : options(lines[i + 1]))
					found.insert(option);
		return found;
	}
}

TEST(Manual, EachPageDescribesExactlyTheOptionsItsProgramTakes)
{
	for(const Program &program : programs)
	{
		SCOPED_TRACE(program.name);
		const test::ProgramRun help = test::runProgram(test::sourceDir(),
			"'" + test::binaryDir() + "/" + program.path + "' --help");
		ASSERT_EQ(help.code, 0) << help.err;
		const std::set<std::string> taken = options(help.out);
		ASSERT_TRUE(taken.count("--help")) << help.out;

		const std::string page = test::readFile(pageFile(program));
		ASSERT_FALSE(page.empty()) << pageFile(program);
		const std::set<std::string> described = describedOptions(page);
		for(const std::string &option : taken)
			EXPECT_TRUE(described.count(option)) << option << " is in --help but has no entry in the manual page";
		for(const std::string &option : described)
			EXPECT_TRUE(taken.count(option)) << option << " has an entry in the manual page but is not in --help";

		// The synopsis uses only options the page describes.
		std::string synopsis;
		for(const std::string &line : section(page, "SYNOPSIS"))
			synopsis += line + "\n";
		ASSERT_FALSE(synopsis.empty());
		for(const std::string &option : options(synopsis))
			EXPECT_TRUE(described.count(option)) << option << " is in the synopsis but not described";
	}
}

TEST(Manual, AnOptionMissingFromEitherSideIsFound)
{
	// The comparison itself: a page lacking an option of --help, and one
	// with an option the program does not take, both show.
	const std::string page =
		".TH X 6\n.SH SYNOPSIS\n.B x \\-\\-seed\n.SH OPTIONS\n.TP\n.BI \\-\\-seed \" S\"\nThe seed.\n"
		".TP\n.BR \\-h \", \" \\-\\-help\nHelp.\n.TP\n.B \\-\\-data\\-digest\nPrints.\n"
		".TP\n.BI \\-\\-white \" LEVEL\\fR, \\fP\" \"\\-\\-black \" LEVEL\nA side.\n"
		".SH SEE ALSO\n.BR \\-\\-not\\-an\\-option\n";
	EXPECT_EQ(describedOptions(page),
		(std::set<std::string>{"--seed", "-h", "--help", "--data-digest", "--white", "--black"}));
	EXPECT_EQ(options("usage: x [--seed S] [--white LEVEL, --black LEVEL]\n  --dump FILE  - for standard output\n"
		"  -h, --help   velmor-sim\n"),
		(std::set<std::string>{"--seed", "--white", "--black", "--dump", "-h", "--help"}));
}

TEST(Manual, PagesAreSectionSixAndFormatWithoutWarnings)
{
	for(const Program &program : programs)
	{
		SCOPED_TRACE(program.name);
		const std::vector<std::string> lines = test::lines(test::readFile(pageFile(program)));
		ASSERT_FALSE(lines.empty());
		std::string title = program.name;
		for(char &c : title)
			c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
		EXPECT_EQ(lines[0].compare(0, title.size() + 7, ".TH " + title + " 6 "), 0) << lines[0];

		// The sanitizer build preloads its runtime into every test and so
		// into what a test starts: groff is checked by its makers, not here.
		const test::ProgramRun run = test::runProgram(test::sourceDir(),
			"env -u LD_PRELOAD groff -man -Tutf8 -ww -z '" + pageFile(program) + "'");
		EXPECT_EQ(run.code, 0) << run.err;
		EXPECT_EQ(run.err, "");
	}
}
