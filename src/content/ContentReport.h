#pragma once

#include <string>
#include <vector>

// What a reader noticed about a data file that the game itself tolerates in
// silence: a misspelt key, an entry cut short, a missing file. The game reads
// without a report; the data checker passes one in and prints it, so authors
// learn about their mistakes from the same code that reads the files.
struct ContentIssue {
	enum class Severity { Warning, Error };

	std::string file;
	// 1-based; 0 when the issue concerns the file as a whole.
	int line = 0;
	Severity severity = Severity::Error;
	std::string message;
};

using ContentReport = std::vector<ContentIssue>;

// Adds an issue when a report is being kept.
void note(ContentReport *report, const std::string &file, int line,
	ContentIssue::Severity severity, const std::string &message);
