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

bool Order::operator==(const Order &other) const
{
	// The fields a kind does not use make no difference to what it does.
	if(kind != other.kind || side != other.side)
		return false;
	if(hasCells())
		return cells == other.cells;
	if(kind == Kind::SelectType)
		return typeName == other.typeName && keep == other.keep;
	return kind == Kind::SellPawns || typeName == other.typeName;
}
