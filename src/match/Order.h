#pragma once

#include "board/Piece.h"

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
		SelectOwn
	};

	Kind kind = Kind::Select;
	Side side = Side::White;
	CellRect cells;
	std::string typeName;
	bool keep = false;

	static Order select(Side side, const CellRect &cells);
	static Order selectOwn(Side side, const CellRect &cells);
	static Order send(Side side, const CellRect &cells);
	static Order selectType(Side side, const std::string &typeName, bool keep);
	// The three per-type orders that take a type name alone.
	static Order forType(Kind kind, Side side, const std::string &typeName);
	static Order sellPawns(Side side);

	// Whether the kind acts on a cell rectangle, or on a type by name.
	bool hasCells() const { return kind == Kind::Select || kind == Kind::Send || kind == Kind::SelectOwn; }
	bool hasType() const { return !hasCells() && kind != Kind::SellPawns; }

	bool operator==(const Order &other) const;
	bool operator!=(const Order &other) const { return !(*this == other); }
};
