#pragma once

#include "board/Piece.h"

#include <cstddef>
#include <cstdint>
#include <string>

// An Order is one command a side's commander gives the match, as a value:
// the screen builds one from the player's input, a replay reads one from its
// file, and the match runs any of them through Match::apply, so every
// commander goes down the same path. Each order says which side it acts for;
// it carries only what its kind uses.
struct Order {
	enum class Kind : uint8_t {
		// Replaces every selection with the side's pieces inside the cells.
		Select,
		// Sends the side's selected pieces to the cells.
		Send,
		// Selects the side's pieces of the type; keep narrows the selection
		// to them instead.
		SelectType,
		StepBehaviour,
		BuySpeed,
		BuyBlock,
		SellPawns,
		// Replaces the side's own selection with its pieces inside the
		// cells and leaves the other side's marks alone: what a side gives
		// when another commander shares the board, so that neither wipes
		// the other's selection.
		SelectOwn,
		// Makes the side's selected live pieces its control group N, and
		// only those.
		GroupSet,
		// Replaces the side's own selection with its live pieces of group
		// N; the other side's marks stay.
		GroupSelect,
		// Sets the side's rally rectangle for the type, where its pieces of
		// that type head from their arrival on; or clears it.
		Rally,
		// Not a kind: how many there are. A kind added above it joins the
		// table of kinds in Order.cpp, whose length is checked against it
		// when the game is built.
		Count
	};

	// What an order of a kind carries besides its side, in the order that
	// the recordings, the saves and the network messages all write it: a
	// type's name, whether a select_type keeps, the cells (or, for a kind
	// that may clear instead, that it clears), a control group's number.
	// Each of them reads this one table, so that no kind can be written by
	// one of them and forgotten by another.
	enum Field : uint8_t {
		TypeName = 1,
		Keep = 2,
		Cells = 4,
		OrClears = 8,
		Group = 16
	};
	struct KindInfo {
		Kind kind;
		// Its word in recordings and saves; "order" is what the player
		// calls sending pieces somewhere.
		const char *word;
		uint8_t fields;
	};
	static constexpr size_t kindCount = static_cast<size_t>(Kind::Count);
	static const KindInfo &info(Kind kind);

	// Control groups are numbered 1 to 9, as the keys that make them.
	static constexpr int32_t firstGroup = 1;
	static constexpr int32_t lastGroup = 9;

	Kind kind = Kind::Select;
	Side side = Side::White;
	CellRect cells;
	std::string typeName;
	bool keep = false;
	// A control group's number.
	int32_t group = 0;
	// A rally order that clears the type's rally rectangle instead of
	// setting it.
	bool clears = false;

	static Order select(Side side, const CellRect &cells);
	static Order selectOwn(Side side, const CellRect &cells);
	static Order send(Side side, const CellRect &cells);
	static Order selectType(Side side, const std::string &typeName, bool keep);
	// The three per-type orders that take a type name alone.
	static Order forType(Kind kind, Side side, const std::string &typeName);
	static Order sellPawns(Side side);
	static Order groupSet(Side side, int32_t group);
	static Order groupSelect(Side side, int32_t group);
	static Order rally(Side side, const std::string &typeName, const CellRect &cells);
	static Order rallyNone(Side side, const std::string &typeName);

	// Whether the order acts on a cell rectangle, on a type by name (a
	// rally on both), or on a control group.
	bool carries(Field field) const { return (info(kind).fields & field) != 0; }
	bool hasCells() const { return carries(Cells) && !(carries(OrClears) && clears); }
	bool hasType() const { return carries(TypeName); }
	bool hasGroup() const { return carries(Group); }

	bool operator==(const Order &other) const;
	bool operator!=(const Order &other) const { return !(*this == other); }
};
