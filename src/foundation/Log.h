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
//
// Games started from one folder would write one file: each game holds a lock
// on its log for as long as it runs, and a game that finds the file held
// writes its own beside it (Velmor-2.log, Velmor-3.log, ...) rather than
// wiping what the other one says.
class Log {
public:
	// The most logs of one name that games may hold at once: the name itself
	// and NAME-2 to NAME-99.
	static const int32_t mostFiles = 99;

	// Opens the file for writing, replacing what it held, and writes
	// "Beginning log". Opening again replaces the earlier file. A file that
	// another running game holds is left as it is: the first of NAME-2,
	// NAME-3, ... (before the file's extension) that none holds is written
	// instead. Gives the path written to; empty when none could be opened.
	static std::string open(const std::string &fileName);
	// The path of the n-th log of that name: the name itself for the first,
	// "Velmor-2.log" for the second of "Velmor.log".
	static std::string numbered(const std::string &fileName, int32_t n);
	// The log's name as the game's words send the player to it: the usual
	// one, or the one this game's log took beside it ("Velmor-2.log") when
	// another game held the file asked for.
	static std::string nameFor(const std::string &usual);
	// Writes the log to a buffer instead of a file, starting with "Beginning
	// log" as a file would: the tests use it to stand in for a disk.
	static void attach(std::streambuf &buffer);
	// Closes the file, giving up its lock; later entries are dropped until
	// the next open.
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
