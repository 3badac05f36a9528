/*
 * Builds the tables that a save's numbers pass through: for each kind of record, a list of names,
 * bounds and two function pointers that get and set one member. The small templates at the top
 * make those functions from member pointers at compile time, so an entry carries no state of its
 * own. The lists are static locals, made at the first call and then handed out by const reference.
 * Their order is the order in the file: the writer goes through them front to back and writes
 * values without names, so moving an entry changes the form of the save.
 */
#include "session/SaveFields.h"

#include "board/Board.h"
#include "match/Match.h"

#include <limits>

namespace {
	using Line = SaveFields::Line;
	using Bound = SaveFields::Bound;

	const Bound int32Lowest{std::numeric_limits<int32_t>::min(), false};
	const Bound int32Highest{std::numeric_limits<int32_t>::max(), false};
	const Bound zero{0, false};
	const Bound one{1, false};

	// A number kept in a member of its record, of whatever whole type.
	template<auto member>
	struct Of;
	// Takes the member pointer apart: from Of<&MatchState::steps> it deduces the record and the
	// member's type, so a table entry names the member alone.
	template<class Record, class T, T Record::*member>
	struct Of<member> {
		static int64_t get(const Record &record) { return static_cast<int64_t>(record.*member); }
		// The cast narrows without a check, so the value must be within the number's bounds before
		// it comes here. A 2 set into a bool would simply become true.
		static void set(Record &record, int64_t value) { record.*member = static_cast<T>(value); }
	};

	// The side's number of a pair, White's first.
	template<std::array<int32_t, 2> MatchState::*pair, size_t side>
	struct OfSide {
		// The side is a template argument, not a parameter, so that White's and Black's numbers
		// each get a plain function that fits the table's pointers.
		static int64_t get(const MatchState &state) { return (state.*pair)[side]; }
		static void set(MatchState &state, int64_t value) { (state.*pair)[side] = static_cast<int32_t>(value); }
	};

	// A corner or size of a rectangle the record keeps.
	template<class Record, CellRect Record::*rect, int32_t CellRect::*edge>
	struct OfRect {
		// Two member pointers in turn: the first picks the rectangle within the record, the second
		// the edge within the rectangle.
		static int64_t get(const Record &record) { return (record.*rect).*edge; }
		static void set(Record &record, int64_t value) { (record.*rect).*edge = static_cast<int32_t>(value); }
	};

	// Record and Access must be spelled out by the caller, as no argument gives them. The name is
	// kept as a pointer, not copied, so it has to outlive the lists; string literals do.
	template<class Record, class Access>
	SaveFields::Number<Record> number(const char *name, Bound lowest, Bound highest)
	{
		return SaveFields::Number<Record>{name, lowest, highest, &Access::get, &Access::set};
	}

	// White's number comes first: money of 5 for White and 7 for Black is written "money 5 7".
	template<std::array<int32_t, 2> MatchState::*pair>
	std::vector<SaveFields::Number<MatchState>> pairOf(Bound lowest, Bound highest)
	{
		return {number<MatchState, OfSide<pair, 0>>("W", lowest, highest),
			number<MatchState, OfSide<pair, 1>>("B", lowest, highest)};
	}

	// Appends left, top, width and height, in that order, and the four names must be given in the
	// same order. They are passed in because a piece record already has an X and a Y of its own.
	template<class Record, CellRect Record::*rect>
	void addRect(std::vector<SaveFields::Number<Record>> &numbers, const char *const names[4])
	{
		numbers.push_back(number<Record, OfRect<Record, rect, &CellRect::left>>(names[0], int32Lowest, int32Highest));
		numbers.push_back(number<Record, OfRect<Record, rect, &CellRect::top>>(names[1], int32Lowest, int32Highest));
		numbers.push_back(number<Record, OfRect<Record, rect, &CellRect::width>>(names[2], int32Lowest, int32Highest));
		numbers.push_back(number<Record, OfRect<Record, rect, &CellRect::height>>(names[3], int32Lowest, int32Highest));
	}
}

// Checksum has to stay last: the writer sums the text made so far when it gets there, so a line
// placed after it would not be covered.
const std::vector<Line> &SaveFields::order()
{
	static const std::vector<Line> lines = {Line::Format, Line::Data, Line::Seed, Line::Step, Line::Result,
		Line::Money, Line::Lost, Line::Counted, Line::Kings, Line::Random, Line::Settings, Line::Pieces, Line::Free,
		Line::Player, Line::Seats, Line::Commanders, Line::Due, Line::View, Line::Clock, Line::History, Line::Graphs,
		Line::Hash, Line::Checksum};
	return lines;
}

const char *SaveFields::key(Line line)
{
	switch(line)
	{
		// The writer takes this line's word from SaveFormat::magic, which holds the same text;
		// changing one alone would make the table and the file disagree.
		case Line::Format:
			return "velmor-save";
		case Line::Data:
			return "data";
		case Line::Seed:
			return "seed";
		case Line::Step:
			return "step";
		case Line::Result:
			return "result";
		case Line::Money:
			return "money";
		case Line::Lost:
			return "lost";
		case Line::Counted:
			return "counted";
		case Line::Kings:
			return "kings";
		case Line::Random:
			return "random";
		case Line::Settings:
			return "settings";
		case Line::Pieces:
			return "pieces";
		case Line::Free:
			return "free";
		case Line::Player:
			return "player";
		case Line::Seats:
			return "seats";
		case Line::Commanders:
			return "commander";
		case Line::Due:
			return "due";
		case Line::View:
			return "view";
		case Line::Clock:
			return "clock";
		case Line::History:
			return "history";
		case Line::Graphs:
			return "graphs";
		case Line::Hash:
			return "hash";
		case Line::Checksum:
			return "checksum";
	}
	// Each enumerator returns above, so only a value outside the enum gets here.
	return "";
}

const std::vector<SaveFields::Number<MatchState>> &SaveFields::matchNumbers(Line line)
{
	// A match ends at its last step; money and the pieces lost stay at the
	// largest number once there.
	static const std::vector<Number<MatchState>> step = {
		number<MatchState, Of<&MatchState::steps>>("T", zero, Bound{Match::lastStep, false})};
	// Money may be below zero, unlike the counts around it, which start at zero.
	static const std::vector<Number<MatchState>> money = pairOf<&MatchState::money>(int32Lowest, int32Highest);
	static const std::vector<Number<MatchState>> lost = pairOf<&MatchState::lost>(zero, int32Highest);
	// A live piece a cell at most.
	static const std::vector<Number<MatchState>> counted = pairOf<&MatchState::counted>(zero,
		Bound{Board::cellCount, false});
	static const std::vector<Number<MatchState>> kings = pairOf<&MatchState::kings>(zero, int32Highest);
	// An empty list that lives as long as the others, so the default case can return a reference
	// that stays valid.
	static const std::vector<Number<MatchState>> none;
	switch(line)
	{
		case Line::Step:
			return step;
		case Line::Money:
			return money;
		case Line::Lost:
			return lost;
		case Line::Counted:
			return counted;
		case Line::Kings:
			return kings;
		default:
			return none;
	}
}

const std::vector<SaveFields::Number<SettingsRecord>> &SaveFields::settingsNumbers()
{
	// The lambda runs once, at the first call: addRect has to append to a list that can still
	// change before it becomes the const one.
	static const std::vector<Number<SettingsRecord>> numbers = [] {
		using Settings = SettingsRecord;
		std::vector<Number<Settings>> made = {
			number<Settings, Of<&Settings::energyRate>>("RATE", int32Lowest, int32Highest),
			number<Settings, Of<&Settings::behaviour>>("BEHAVIOUR", zero, int32Highest),
			number<Settings, Of<&Settings::blockChance>>("BLOCK", int32Lowest, int32Highest),
			number<Settings, Of<&Settings::rallies>>("RALLIES", zero, one),
		};
		const char *const rect[] = {"X", "Y", "W", "H"};
		addRect<Settings, &Settings::rally>(made, rect);
		return made;
	}();
	return numbers;
}

const std::vector<SaveFields::Number<PieceRecord>> &SaveFields::pieceNumbers()
{
	static const std::vector<Number<PieceRecord>> numbers = [] {
		using Piece = PieceRecord;
		// Nine numbers here and four from addRect make thirteen on each piece's line. SLOT and
		// TYPE may be -1 but no lower, and the flags are held to 0 or 1.
		std::vector<Number<Piece>> made = {
			number<Piece, Of<&Piece::slot>>("SLOT", Bound{-1, false}, int32Highest),
			number<Piece, Of<&Piece::type>>("TYPE", Bound{-1, false}, int32Highest),
			number<Piece, Of<&Piece::side>>("SIDE", zero, one),
			number<Piece, Of<&Piece::x>>("X", int32Lowest, int32Highest),
			number<Piece, Of<&Piece::y>>("Y", int32Lowest, int32Highest),
			number<Piece, Of<&Piece::energy>>("ENERGY", int32Lowest, int32Highest),
			number<Piece, Of<&Piece::dead>>("DEAD", zero, one),
			number<Piece, Of<&Piece::selected>>("SELECTED", zero, one),
			number<Piece, Of<&Piece::groups>>("GROUPS", zero, Bound{65535, false}),
		};
		const char *const rect[] = {"LEFT", "TOP", "WIDTH", "HEIGHT"};
		addRect<Piece, &Piece::destination>(made, rect);
		return made;
	}();
	return numbers;
}

const std::vector<SaveFields::Number<Commander::State>> &SaveFields::commanderNumbers()
{
	// A plan started at a step the match has made (0: never), and the next
	// look at most a commander's longest wait on: the steps counted from
	// them stay in range.
	using Hand = Commander::State;
	// Counted from the save's step: in a save at step 500, at(500) gives 500, so a last sale at
	// 500 is in range and one at 501 is not. NEXT may lie up to longestWait beyond that.
	const Bound step{0, true};
	static const std::vector<Number<Hand>> numbers = {
		number<Hand, Of<&Hand::nextStep>>("NEXT", zero, Bound{Commander::longestWait, true}),
		number<Hand, Of<&Hand::markerSlot>>("MARKER", int32Lowest, int32Highest),
		number<Hand, Of<&Hand::markerType>>("MARKER_TYPE", Bound{-1, false}, int32Highest),
		number<Hand, Of<&Hand::wiped>>("WIPED", zero, one),
		number<Hand, Of<&Hand::lastSale>>("SALE", zero, step),
		number<Hand, Of<&Hand::lastStrike>>("STRIKE", zero, step),
		number<Hand, Of<&Hand::lastGuard>>("GUARD", zero, step),
		number<Hand, Of<&Hand::lastDefence>>("DEFENCE", zero, step),
		number<Hand, Of<&Hand::nextType>>("NEXT_TYPE", zero, int32Highest),
	};
	return numbers;
}

// The writer puts these four after each side's live counts, and the next side goes on along the
// same line with no mark between them, so only the table tells where a tally ends.
const std::vector<SaveFields::Number<SideTally>> &SaveFields::tallyNumbers()
{
	// Cells a side alone covers, at most the board's; the counts of orders
	// and losses only grow, and stay at the largest number.
	static const std::vector<Number<SideTally>> numbers = {
		number<SideTally, Of<&SideTally::cells>>("CELLS", zero, Bound{Board::cellCount, false}),
		number<SideTally, Of<&SideTally::money>>("MONEY", int32Lowest, int32Highest),
		number<SideTally, Of<&SideTally::lost>>("LOST", zero, int32Highest),
		number<SideTally, Of<&SideTally::orders>>("ORDERS", zero, int32Highest),
	};
	return numbers;
}
