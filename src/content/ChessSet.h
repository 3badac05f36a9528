#pragma once

#include "content/Behaviour.h"
#include "content/ContentReport.h"
#include "foundation/ResourcePaths.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One cell offset: an absolute jump, with no line of sight.
struct Offset {
	int32_t dx = 0;
	int32_t dy = 0;
};

// Where a piece type was read from, for the data checker's messages. A line
// is 0 for a field the reader did not read: the file ended before it, or a
// word before it was no number.
struct PieceSource {
	// The word of the chess set list that names the type's file, and its line.
	std::string listWord;
	int listLine = 0;
	std::string path;
	int nameLine = 0;
	int energyLine = 0;
	int valueLine = 0;
	int spriteLine = 0;
};

// A PieceType says how pieces of one kind move and attack, how fast they
// gather energy, what they are worth and which picture they have: what its
// file says, never changed during play. What each side buys or picks for the
// type lives with the match.
class PieceType {
public:
	// The rate read from the file: every side's rate at the start, and the
	// base the speed purchases count from.
	int32_t energyPerTurn = 0;
	// "m": cells a piece may move to only while they are empty.
	std::vector<Offset> moveOffsets;
	// "a": cells a piece may only capture on.
	std::vector<Offset> attackOffsets;
	// "ma": cells a piece may move to when empty or capture on.
	std::vector<Offset> moveAttackOffsets;
	int32_t spritePosition = 0;
	std::string name;
	int32_t materialValue = 0;
	// Its place in the chess set, where the match finds the sides' settings.
	int32_t index = 0;
	PieceSource source;
};

// The piece types of a match in list-file order. Entries 0 to 4 are the types
// that spawn; entry 5 is the king. Types keep their addresses for the whole
// match: pieces point to them.
using ChessSet = std::vector<std::unique_ptr<PieceType>>;

// Reads "Pieces/pieces" under the resources folder and every piece file it
// names, in list order.
std::unique_ptr<ChessSet> loadChessSet(ContentReport *report = nullptr,
	const std::string &resourcesDir = ResourcePaths::resourcesDir);
std::unique_ptr<PieceType> readPieceType(const std::string &word, ContentReport *report = nullptr,
	const std::string &resourcesDir = ResourcePaths::resourcesDir);
