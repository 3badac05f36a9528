#pragma once

#include "commander/Commander.h"
#include "match/MatchState.h"
#include "match/MatchStats.h"

#include <cstdint>
#include <string>
#include <vector>

// SaveFields is the one table of a save's lines: their order, and for each
// line of numbers the numbers it holds, what each is called in the
// documented form, its range and where it lives. The writer (SaveFormat) and
// the reader (SaveReader) both walk it, so a line or a number added here is
// written and read alike, and each limit the loader holds a number to is
// written once, beside the number.
//
// A number's range is what the match can play on from: a count that grows
// as the match goes on is held far enough below the 32-bit limit that it
// never gets there, and a step a commander keeps is held to the save's own.
class SaveFields {
public:
	// The lines of a save, in the order the file holds them; Commanders,
	// Due, History and Graphs are blocks of lines. Graphs, the graphs'
	// record, came after the rest: a save without it is read as one whose
	// record starts at its step.
	enum class Line {
		Format,
		Data,
		Seed,
		Step,
		Result,
		Money,
		Lost,
		Counted,
		Kings,
		Random,
		Settings,
		Pieces,
		Free,
		Player,
		Seats,
		Commanders,
		Due,
		View,
		Clock,
		History,
		Graphs,
		Hash,
		Checksum
	};

	// A number's lowest or highest value: a fixed one, or one counted from
	// the save's step.
	struct Bound {
		int64_t value = 0;
		bool fromStep = false;

		int64_t at(int64_t step) const { return (fromStep ? step : 0) + value; }
	};

	// One number of a line: its name in the line's form, its range and
	// where it lives in its record.
	template<class Record>
	struct Number {
		const char *name;
		Bound lowest;
		Bound highest;
		int64_t (*get)(const Record &);
		void (*set)(Record &, int64_t);
	};

	static const std::vector<Line> &order();
	// The word a line starts with ("" for the piece records, which start
	// with a number).
	static const char *key(Line line);

	// The numbers of the match's lines that hold numbers alone: Step, Money,
	// Lost, Counted and Kings; none for another line.
	static const std::vector<Number<MatchState>> &matchNumbers(Line line);
	// A settings line's numbers after its side.
	static const std::vector<Number<SettingsRecord>> &settingsNumbers();
	// A piece record's numbers.
	static const std::vector<Number<PieceRecord>> &pieceNumbers();
	// A commander line's numbers after its role, side and strength.
	static const std::vector<Number<Commander::State>> &commanderNumbers();
	// A side's tally in a line of the graphs' record, after its live pieces
	// of each type.
	static const std::vector<Number<SideTally>> &tallyNumbers();

	// The names of the numbers, one space before each: " W B".
	template<class Record>
	static std::string names(const std::vector<Number<Record>> &numbers)
	{
		std::string text;
		for(const Number<Record> &number : numbers)
			text += std::string(" ") + number.name;
		return text;
	}
};
