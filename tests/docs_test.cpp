// The documentation's links: every relative link in README.md and docs/*.md
// leads to a file or folder of the repository and, where it names one, to a
// heading of the linked page as GitHub makes its anchor. The walker itself is
// tried on a small set of pages with a fault of each kind.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
	// One link as the page writes it: the line number counts from 1, and the target may be empty,
	// still carry its "#anchor" or lead to another site. brokenLinks() sorts these cases out.
	struct Link {
		int line;
		std::string target;
	};

	// The text of a line with its code spans taken out: a link written as
	// code is an example, not a link.
	std::string withoutCodeSpans(const std::string &line)
	{
		std::string text;
		size_t at = 0;
		while(at < line.size())
		{
			if(line[at] != '`')
			{
				text += line[at++];
				continue;
			}
			// When the backticks run to the end of the line, the search returns npos and the
			// difference is huge. Adding `at` again gives npos, which exceeds the line's size, so
			// the next check cuts the count to what is left: for "a``" with `at` 1, ticks becomes
			// 2.
			size_t ticks = line.find_first_not_of('`', at) - at;
			if(at + ticks > line.size())
				ticks = line.size() - at;
			// The closing run is searched with as many backticks as opened the span, so a single
			// backtick inside a span opened by two does not end it.
			const size_t close = line.find(std::string(ticks, '`'), at + ticks);
			// An opening run without a closing one is plain text. The rest of the line is kept, so
			// links after a stray backtick are still checked.
			if(close == std::string::npos)
				return text + line.substr(at);
			at = close + ticks;
		}
		return text;
	}

	bool isFence(const std::string &line)
	{
		// A fence may be indented by at most three spaces. The npos test comes first because
		// compare() throws when its start lies past the end of the line.
		const size_t start = line.find_first_not_of(' ');
		return start != std::string::npos && start < 4
			&& (line.compare(start, 3, "```") == 0 || line.compare(start, 3, "~~~") == 0);
	}

	// The page's lines outside code blocks (fenced, or indented by four
	// spaces or a tab after a blank line), with their numbers.
	std::vector<std::pair<int, std::string>> proseLines(const std::string &page)
	{
		std::vector<std::pair<int, std::string>> prose;
		bool fenced = false, indented = false, blankBefore = true;
		int number = 0;
		for(const std::string &line : test::lines(page))
		{
			// Counted before any line is skipped, so the number stays the line's place in the page
			// and can be used in a fault report.
			++number;
			const bool blank = line.find_first_not_of(" \t\r") == std::string::npos;
			if(isFence(line))
			{
				fenced = !fenced;
				continue;
			}
			if(fenced)
				continue;
			// An indented line straight after a text line continues the paragraph and stays prose.
			// Once a block has begun, blank lines do not end it; the first line with text and no
			// such indent does.
			const bool codeIndent = line.compare(0, 4, "    ") == 0 || (!line.empty() && line[0] == '\t');
			if(codeIndent && (blankBefore || indented))
				indented = true;
			else if(!blank)
				indented = false;
			// Set only after the test above, which needs to know about the previous line, not this
			// one.
			blankBefore = blank;
			if(!indented && !blank)
				prose.emplace_back(number, line);
		}
		return prose;
	}

	// The targets of inline links and images, "[text](target)", and of
	// reference definitions, "[name]: target".
	std::vector<Link> links(const std::string &page)
	{
		std::vector<Link> found;
		for(const auto &[number, raw] : proseLines(page))
		{
			const std::string line = withoutCodeSpans(raw);
			const size_t first = line.find_first_not_of(' ');
			if(first != std::string::npos && line[first] == '[')
			{
				// A definition needs the line's first "]" to be the one before the colon. In
				// "[a](b.md) [c]: d" it is not, so that line goes on to the inline search.
				const size_t close = line.find("]:", first);
				if(close != std::string::npos && line.find(']', first) == close)
				{
					const size_t start = line.find_first_not_of(' ', close + 2);
					if(start != std::string::npos)
						found.push_back({number, line.substr(start, line.find(' ', start) - start)});
					continue;
				}
			}
			// The search resumes just inside the target rather than after it, so a picture within
			// a link gives both: "[![a](b.png)](c.md)" yields "b.png", then "c.md".
			for(size_t at = line.find("]("); at != std::string::npos; at = line.find("](", at + 2))
			{
				const size_t end = line.find(')', at + 2);
				if(end == std::string::npos)
					break;
				// "[text]()" gives an empty target here. It is kept so that brokenLinks() can
				// report it.
				std::string target = line.substr(at + 2, end - at - 2);
				// A title after the address: [text](page.md "Title").
				target = target.substr(0, target.find(' '));
				if(target.size() >= 2 && target.front() == '<' && target.back() == '>')
					target = target.substr(1, target.size() - 2);
				found.push_back({number, target});
			}
		}
		return found;
	}

	// GitHub's anchor for a heading: lower case, punctuation dropped (a code
	// span's backticks too, its words stay), spaces turned to hyphens.
	std::string slug(const std::string &heading)
	{
		std::string anchor;
		// The bytes are taken as unsigned because isalnum() and tolower() are undefined for
		// negative values, which the bytes of non-ASCII letters would be where char is signed.
		for(unsigned char c : heading)
		{
			// Bytes from 0x80 up belong to UTF-8 letters and signs and are kept. Each space gives
			// its own hyphen, without merging: "a & b" becomes "a--b".
			if(std::isalnum(c) || c == '-' || c == '_' || c >= 0x80)
				anchor += static_cast<char>(std::tolower(c));
			else if(c == ' ')
				anchor += '-';
		}
		return anchor;
	}

	// Every anchor a page offers: its headings', numbered "-1", "-2" ...
	// when a heading's anchor repeats, and the ids of its HTML anchors.
	std::set<std::string> anchors(const std::string &page)
	{
		std::set<std::string> found;
		std::map<std::string, int> seen;
		for(const auto &[number, line] : proseLines(page))
		{
			(void)number;
			// Without a leading "#" this is 0, and for a line of nothing but "#" it is npos; the
			// range test turns both away.
			const size_t hashes = line.find_first_not_of('#');
			if(hashes >= 1 && hashes <= 6 && hashes < line.size() && line[hashes] == ' ')
			{
				// Closing hashes go together with the spaces before them. Otherwise "Notes ##"
				// would end up as "notes-", since slug() drops the hashes but turns the space into
				// a hyphen.
				std::string heading = line.substr(hashes + 1);
				while(!heading.empty() && (heading.back() == '#' || heading.back() == ' '))
					heading.pop_back();
				const std::string base = slug(heading);
				// The count before this heading: three headings "Notes" get 0, 1 and 2, and so
				// "notes", "notes-1" and "notes-2".
				const int count = seen[base]++;
				found.insert(count ? base + "-" + std::to_string(count) : base);
			}
			for(const char *attribute : {"id=\"", "name=\""})
				for(size_t at = line.find(attribute); at != std::string::npos; at = line.find(attribute, at + 1))
				{
					const size_t start = at + std::string(attribute).size();
					found.insert(line.substr(start, line.find('"', start) - start));
				}
		}
		return found;
	}

	bool isExternal(const std::string &target)
	{
		const size_t colon = target.find(':');
		const size_t slash = target.find('/');
		return colon != std::string::npos && (slash == std::string::npos || colon < slash);
	}

	// "page.md:12: ..." for each relative link of the page that leads
	// nowhere.
	std::vector<std::string> brokenLinks(const fs::path &page, const fs::path &repository)
	{
		std::vector<std::string> broken;
		const std::string text = test::readFile(page.string());
		const std::string name = fs::relative(page, repository).string();
		for(const Link &link : links(text))
		{
			const std::string where = name + ":" + std::to_string(link.line) + ": ";
			// Without this check an empty target would resolve to the page itself and pass as a
			// good link.
			if(link.target.empty())
			{
				broken.push_back(where + "a link without a target");
				continue;
			}
			if(isExternal(link.target))
				continue;
			const size_t hash = link.target.find('#');
			const std::string file = link.target.substr(0, hash);
			// A bare "#anchor" has no file part and means the page it stands on. Other targets
			// start from the page's own folder, not from the repository's root.
			const fs::path resolved = file.empty() ? page : (page.parent_path() / file).lexically_normal();
			const std::string relative = fs::relative(resolved, repository).string();
			// Tested before existence, so a link out of the repository is a fault even if this
			// machine has such a file. From docs/formats.md, "../../outside.md" becomes
			// "../outside.md" relative to the root.
			if(file.compare(0, 1, "/") == 0 || relative.compare(0, 2, "..") == 0)
			{
				broken.push_back(where + link.target + " leads out of the repository");
				continue;
			}
			if(!fs::exists(resolved))
			{
				broken.push_back(where + link.target + ": no such file");
				continue;
			}
			if(hash == std::string::npos)
				continue;
			const std::string anchor = link.target.substr(hash + 1);
			// The extension is tested first, so a folder or picture is not read; an anchor on
			// either is a fault.
			if(resolved.extension() != ".md" || !anchors(test::readFile(resolved.string())).count(anchor))
				broken.push_back(where + link.target + ": no heading with the anchor #" + anchor);
		}
		return broken;
	}

	std::vector<fs::path> documentation(const fs::path &repository)
	{
		// README.md is listed without a look at the disk; the test that walks the pages asserts
		// that each is a regular file.
		std::vector<fs::path> pages = {repository / "README.md"};
		if(fs::is_directory(repository / "docs"))
			for(const fs::directory_entry &entry : fs::directory_iterator(repository / "docs"))
				if(entry.path().extension() == ".md")
					pages.push_back(entry.path());
		// Directory order is unspecified, so the pages are sorted to keep reports in a steady
		// order. README.md stays first.
		std::sort(pages.begin() + 1, pages.end());
		return pages;
	}
}

TEST(Documentation, EveryRelativeLinkLeadsSomewhere)
{
	const fs::path repository = test::sourceDir();
	const std::vector<fs::path> pages = documentation(repository);
	ASSERT_GE(pages.size(), 2u) << "no pages under docs/";
	// Counts links of every kind, so that the test cannot pass merely because links() found
	// nothing.
	int walked = 0;
	for(const fs::path &page : pages)
	{
		ASSERT_TRUE(fs::is_regular_file(page)) << page;
		walked += static_cast<int>(links(test::readFile(page.string())).size());
		// Each fault is a failure that does not stop the test, so one run lists them all.
		for(const std::string &fault : brokenLinks(page, repository))
			ADD_FAILURE() << fault;
	}
	EXPECT_GT(walked, 0);
}

TEST(Documentation, TheWalkerFindsEachKindOfBrokenLink)
{
	test::TempDir dir;
	test::writeFile(dir / "README.md",
		"# Velmor\n"
		"See [the formats](docs/formats.md), [a replay](docs/formats.md#the-replay-format),\n"
		"[the second one](docs/formats.md#notes-1), [the site](https://example.org/x#y) and [up](#velmor).\n"
		"[Gone](docs/gone.md) and [no anchor](docs/formats.md#no-such-heading).\n"
		"![Icon](packaging/icon.png) and [a folder](docs/).\n"
		"An example, not a link: `[x](nowhere.md)`.\n"
		"\n"
		"    [indented](nowhere-either.md)\n"
		"\n"
		"```\n"
		"[fenced](nor-here.md)\n"
		"```\n"
		"[ref]: docs/missing.md\n");
	test::writeFile(dir / "docs/formats.md",
		"# File formats\n"
		"## The replay format\n"
		"## Notes\n"
		"## Notes\n"
		"### `velmor-sim`: matches, without a window!\n"
		"Back to [the top](../README.md#velmor), [out](../../outside.md), [sim](#velmor-sim-matches-without-a-window).\n");
	// An empty file will do, as only the existence of a link's target is checked when it names no
	// anchor.
	test::writeFile(dir / "packaging/icon.png", "");

	std::vector<std::string> faults = brokenLinks(dir / "README.md", dir.path());
	const std::vector<std::string> more = brokenLinks(dir / "docs/formats.md", dir.path());
	faults.insert(faults.end(), more.begin(), more.end());
	// The whole list is compared, so a good link or a code example reported by mistake fails the
	// test just as a missed fault does. The order is that of the links, README.md first.
	const std::vector<std::string> expected = {
		"README.md:4: docs/gone.md: no such file",
		"README.md:4: docs/formats.md#no-such-heading: no heading with the anchor #no-such-heading",
		"README.md:13: docs/missing.md: no such file",
		"docs/formats.md:6: ../../outside.md leads out of the repository",
	};
	EXPECT_EQ(faults, expected);
}

TEST(Documentation, AnchorsAreGitHubs)
{
	// Headings are given as anchors() hands them to slug(), without their leading hashes.
	const struct {
		const char *heading;
		const char *anchor;
	} cases[] = {
		{"Working on the code", "working-on-the-code"},
		{"velmor-check: find the mistakes the game forgives", "velmor-check-find-the-mistakes-the-game-forgives"},
		{"`velmor-sim`: matches without a window", "velmor-sim-matches-without-a-window"},
		{"Drawing a frame under a software renderer", "drawing-a-frame-under-a-software-renderer"},
		{"A tournament over several machines", "a-tournament-over-several-machines"},
		{"Save files (not yet)", "save-files-not-yet"},
		{"snake_case and 2 x 2", "snake_case-and-2-x-2"},
	};
	for(const auto &c : cases)
		EXPECT_EQ(slug(c.heading), c.anchor) << c.heading;
}
