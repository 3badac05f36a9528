#include "match/Order.h"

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
	if(kind == Kind::Rally && clears != other.clears)
		return false;
	if(hasCells() && cells != other.cells)
		return false;
	if(hasType() && typeName != other.typeName)
		return false;
	if(kind == Kind::SelectType && keep != other.keep)
		return false;
	return !hasGroup() || group == other.group;
}
