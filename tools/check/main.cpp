// velmor-check: reads a data set the way the game does and says, file by file
// and line by line, what the game would silently tolerate or get wrong.

#include "DataChecker.h"

#include "foundation/GameFolders.h"

#include <SFML/System/Err.hpp>

#include <filesystem>
#include <iostream>
#include <string>

namespace {
	const char *const usage =
		"usage: velmor-check [RESOURCES_DIR]\n"
		"Checks the data set in RESOURCES_DIR (default: Resources/ under the working folder,\n"
		"or else the installed one).\n"
		"Prints one line per finding, \"file:line: error|warning: message\", then a count;\n"
		"exits 1 when there are errors.\n"
		"  -h, --help  print this text\n";

	int finish(const ContentReport &report)
	{
		int errors = 0, warnings = 0;
		for(const ContentIssue &issue : report)
		{
			std::cout << formatIssue(issue) << '\n';
			++(issue.severity == ContentIssue::Severity::Error ? errors : warnings);
		}
		std::cout << errors << (errors == 1 ? " error, " : " errors, ") << warnings
			<< (warnings == 1 ? " warning" : " warnings") << std::endl;
		return errors ? 1 : 0;
	}
}

int main(int argc, char **argv)
{
	std::string resourcesDir = GameFolders::forThisRun().resources();
	if(argc > 2)
	{
		std::cerr << "velmor-check: one folder at most\n" << usage;
		return 2;
	}
	if(argc == 2)
	{
		const std::string argument = argv[1];
		if(argument == "--help" || argument == "-h")
		{
			std::cout << usage;
			return 0;
		}
		if(argument.empty() || argument[0] == '-')
		{
			std::cerr << "velmor-check: unknown argument \"" << argument << "\"\n" << usage;
			return 2;
		}
		resourcesDir = argument;
	}

	// The checker reports unreadable pictures and fonts itself, in its own
	// format; the graphics library's messages would only repeat them.
	sf::err().rdbuf(nullptr);

	std::error_code ignored;
	if(!std::filesystem::is_directory(resourcesDir, ignored))
	{
		ContentReport report;
		note(&report, resourcesDir, 0, ContentIssue::Severity::Error, "no such folder");
		return finish(report);
	}
	return finish(checkDataSet(resourcesDir));
}
