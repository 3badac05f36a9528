#pragma once

#include "content/ContentReport.h"
#include "content/WordReader.h"

#include <fstream>
#include <string>

// A DataFile is one data file open for reading: its words, and the notes about
// it, which all point at it. Every reader starts a file the same way, so that
// start lives here: open it and say what the game does when it cannot; then,
// for a behaviour or a piece file, read the name and log it.
class DataFile {
public:
	// Opens the file; when it cannot be opened, notes why the game goes on
	// without it.
	DataFile(const std::string &path, ContentReport *report, const std::string &whenMissing);
	DataFile(const DataFile &) = delete;
	DataFile &operator=(const DataFile &) = delete;

	bool isOpen() const { return opened; }
	const std::string &path() const { return filePath; }
	WordReader &words() { return reader; }

	// Reads the first word as the name of the file's entry and logs it after
	// the label, also when there is none. An opened file without a word is
	// noted, with what the entry then lacks. Gives the line of the name, or 0
	// when there is none.
	int readName(std::string &name, const char *logLabel, const std::string &whenEmpty);

	// Notes an issue at a line of this file; 0 for the file as a whole.
	void note(int line, ContentIssue::Severity severity, const std::string &message) const;

private:
	std::string filePath;
	ContentReport *report;
	std::ifstream stream;
	// Reading to the end of the file sets the stream's fail flag too, so
	// whether it opened is remembered here.
	bool opened;
	WordReader reader;
};
