#pragma once

#include <cstdint>
#include <streambuf>
#include <string>

// The Log is the game's one plain-text report of start-up, loading and window
// events. Every entry starts with a line break and a nine-character label, so
// a finished log has no line break after its last entry. Each entry is
// flushed at once: a run that dies still leaves everything it said.
//
// A log that could not be opened stays closed and drops every entry; the game
// runs the same without it.
class Log {
public:
	// Opens the file for writing, replacing what it held, and writes
	// "Beginning log". Opening again replaces the earlier file.
	static void open(const std::string &fileName);
	// Writes the log to a buffer instead of a file, starting with "Beginning
	// log" as a file would: the tests use it to stand in for a disk.
	static void attach(std::streambuf &buffer);
	// Closes the file; later entries are dropped until the next open.
	static void close();
	static bool isOpen();

	static void info(const std::string &message);
	static void warning(const std::string &message);
	static void error(const std::string &message);
	// A continuation: the value goes straight after the previous entry.
	static void append(const std::string &value);
	static void append(const char *value);
	static void append(int32_t value);
};
