#pragma once

#include "content/ChessSet.h"
#include "session/ReplayRecord.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

// A ReplayReader reads a replay file a line at a time, so a file costs the
// same small memory whatever its length. A replay is outside input: it may
// come from anyone, so every line is checked whole, and the first one that is
// not in the exact form stops the reading with "FILE:LINE: reason".
//
// The head (format, seed, data digest) is read first, on its own, since the
// match the records apply to is built from it; the records then name piece
// types of that match's chess set.
class ReplayReader {
public:
	// Where the reading stands: the place in the stream and what the reader
	// knows of the lines before it. A viewer that goes back in a replay
	// takes the reading back with the match.
	struct Position {
		std::streamoff offset = -1;
		int lineNumber = 0;
		int32_t lastStep = 0;
		bool endRead = false;
	};

	// No line of a replay the game writes comes near this length, unless the
	// data set names a type at length: see lineLimit.
	static constexpr size_t longestLine = 1024;
	// The longest record line read over this chess set: longestLine, or more
	// where a type's name would make an order's line longer.
	static size_t lineLimit(const ChessSet &chessSet);

	// The name is the file's, as the messages give it.
	ReplayReader(std::unique_ptr<std::istream> in, const std::string &name);
	// Reads records only, their head being known: a save's history, which
	// comes after that many lines of its file, so that a fault is told at
	// the file's line.
	ReplayReader(std::unique_ptr<std::istream> in, const std::string &name, uint32_t seed, uint64_t dataDigest,
		int linesBefore);

	// The three lines of the head. False on a fault.
	bool readHead();
	uint32_t seed() const { return headSeed; }
	uint64_t dataDigest() const { return headDigest; }

	// The next record, its type names looked up in the chess set. False at
	// the end of the file, or at a fault, which problem() then tells.
	bool next(const ChessSet &chessSet, ReplayRecord &record);

	// Where the next record will be read from; an offset of -1 when the
	// stream cannot tell (a pipe), and then it cannot go back there.
	Position position() const;
	// Reads on from a position this reader gave, as if nothing after it had
	// been read: a fault found since is forgotten. False when the stream
	// cannot go there.
	bool seek(const Position &position);

	bool failed() const { return !fault.empty(); }
	// "FILE:LINE: reason", or empty.
	const std::string &problem() const { return fault; }
	const std::string &name() const { return fileName; }

private:
	// The next line split at single spaces. False at the end of the file or
	// at a fault.
	bool readLine(std::vector<std::string> &words, size_t limit);
	// Keeps the first fault, at the line read last or at the given one;
	// gives false.
	bool fail(const std::string &reason);
	bool failAt(int line, const std::string &reason);
	bool parseOrder(const std::vector<std::string> &words, const ChessSet &chessSet, ReplayRecord &record);
	bool parseStep(const std::string &word, int32_t &step);

private:
	std::unique_ptr<std::istream> in;
	std::string fileName;
	std::string fault;
	int lineNumber = 0;
	uint32_t headSeed = 0;
	uint64_t headDigest = 0;
	bool headRead = false;
	bool endRead = false;
	int32_t lastStep = 0;
	// The line read last and its words, kept for their storage.
	std::string lineText;
	std::vector<std::string> lineWords;
};
