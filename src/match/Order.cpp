/*
 * Builds orders and holds the table of what each kind carries. Each builder fills in the fields
 * its kind needs and leaves the others at their defaults. Equality compares the kind and the side
 * first, then just the fields that the kind carries.
 */
#include "match/Order.h"

#include <iterator>

namespace {
	using Kind = Order::Kind;
	// A row's position must equal its kind's number, because info() finds the row by index. The
	// flags add up: a rally carries a type name and cells, and may clear instead.
	constexpr Order::KindInfo kinds[] = {
		{Kind::Select, "select", Order::Cells},
		{Kind::Send, "order", Order::Cells},
		{Kind::SelectType, "select_type", Order::TypeName | Order::Keep},
		{Kind::StepBehaviour, "behaviour", Order::TypeName},
		{Kind::BuySpeed, "speed", Order::TypeName},
		{Kind::BuyBlock, "block", Order::TypeName},
		{Kind::SellPawns, "sell", 0},
		{Kind::SelectOwn, "select_own", Order::Cells},
		{Kind::GroupSet, "group_set", Order::Group},
		{Kind::GroupSelect, "group_select", Order::Group},
		{Kind::Rally, "rally", Order::TypeName | Order::Cells | Order::OrClears},
	};

	// Runs while compiling, so a misplaced row stops the build. With the first two rows swapped,
	// Send (1) would stand at index 0 and the answer would be false.
	constexpr bool inKindOrder()
	{
		for(size_t i = 0; i < std::size(kinds); ++i)
			if(static_cast<size_t>(kinds[i].kind) != i)
				return false;
		return true;
	}
	// The order test alone would pass a table that lacks its last row; the count catches that.
	static_assert(std::size(kinds) == Order::kindCount, "every kind of order has its line in the table");
	static_assert(inKindOrder(), "the table lists the kinds in their order");
}

const Order::KindInfo &Order::info(Kind kind)
{
	// A kind read from outside is checked against kindCount before it is
	// made; Count itself is no kind and reads as a sale, which carries
	// nothing.
	const size_t index = static_cast<size_t>(kind);
	return kinds[index < kindCount ? index : static_cast<size_t>(Kind::SellPawns)];
}

Order Order::select(Side side, const CellRect &cells)
{
	Order order;
	order.kind = Kind::Select;
	order.side = side;
	order.cells = cells;
	return order;
}

Order Order::selectOwn(Side side, const CellRect &cells)
{
	Order order = select(side, cells);
	order.kind = Kind::SelectOwn;
	return order;
}

Order Order::send(Side side, const CellRect &cells)
{
	Order order = select(side, cells);
	order.kind = Kind::Send;
	return order;
}

Order Order::selectType(Side side, const std::string &typeName, bool keep)
{
	Order order = forType(Kind::SelectType, side, typeName);
	order.keep = keep;
	return order;
}

// The kind is stored as given, so the caller must pass one that carries a type name.
Order Order::forType(Kind kind, Side side, const std::string &typeName)
{
	Order order;
	order.kind = kind;
	order.side = side;
	order.typeName = typeName;
	return order;
}

Order Order::sellPawns(Side side)
{
	Order order;
	order.kind = Kind::SellPawns;
	order.side = side;
	return order;
}

// The group number is stored unchecked, so an order can hold one outside 1 to 9; Match::ignores
// tells such an order apart.
Order Order::groupSet(Side side, int32_t group)
{
	Order order;
	order.kind = Kind::GroupSet;
	order.side = side;
	order.group = group;
	return order;
}

Order Order::groupSelect(Side side, int32_t group)
{
	Order order = groupSet(side, group);
	order.kind = Kind::GroupSelect;
	return order;
}

Order Order::rally(Side side, const std::string &typeName, const CellRect &cells)
{
	Order order = forType(Kind::Rally, side, typeName);
	order.cells = cells;
	return order;
}

// The cells keep their default, so two clearing orders for the same side and type compare equal.
Order Order::rallyNone(Side side, const std::string &typeName)
{
	Order order = forType(Kind::Rally, side, typeName);
	order.clears = true;
	return order;
}

bool Order::operator==(const Order &other) const
{
	// The fields a kind does not use make no difference to what it does.
	if(kind != other.kind || side != other.side)
		return false;
	if(carries(OrClears) && clears != other.clears)
		return false;
	if(hasCells() && cells != other.cells)
		return false;
	if(hasType() && typeName != other.typeName)
		return false;
	if(carries(Keep) && keep != other.keep)
		return false;
	// Kinds without a group are equal by this point, so two sales for White match whatever their
	// group fields hold, while selecting group 3 differs from selecting group 4.
	return !hasGroup() || group == other.group;
}
