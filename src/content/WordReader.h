#pragma once

#include <cstdint>
#include <istream>
#include <string>

// Reads a data file as a stream of white-space separated words, the way every
// data file of the game is written: line breaks, blanks and tabs only separate
// words. It counts lines so that the data checker can say where a word stands.
//
// A read that fails (the end of the file, or a word that is not a number where
// one belongs) leaves the reader failed: every later read fails too, so a
// reader stops at the first entry it cannot read whole.
class WordReader {
public:
	explicit WordReader(std::istream &in);

	bool word(std::string &out);
	// A decimal integer with an optional sign that fits in 32 bits, written as
	// one whole word.
	bool number(int32_t &out);

	bool failed() const { return hasFailed; }
	// The line of the last word read, or of the end of the file.
	int line() const { return wordLine; }
	// The last word read, also when it was not a number.
	const std::string &lastWord() const { return last; }
	// True when the last failure was the end of the file.
	bool atEnd() const { return reachedEnd; }
	// Why the last word read as a number is none, for a note: the quoted
	// word and what is wrong with it.
	std::string numberFault() const;

private:
	// A word may fail as a number in two ways, which an author mends
	// differently.
	enum class NumberText { Number, NoNumber, BeyondRange };

	bool next();
	static NumberText parseNumber(const std::string &text, int32_t &out);

private:
	std::istream &in;
	std::string last;
	int currentLine = 1;
	int wordLine = 1;
	bool hasFailed = false;
	bool reachedEnd = false;
	bool beyondRange = false;
};
