/*
 * Turns the piece selection into rally orders and reads back the rallies a side has set. Both
 * functions keep no state and walk the chess set, so results follow its order and not that of the
 * pieces.
 */
#include "screen/RallyOrders.h"

#include "match/Match.h"

#include <algorithm>

std::vector<Order> RallyOrders::forDrag(const Match &match, Side side, const CellRect &cells)
{
	const ChessSet &types = match.chessSet();
	// One flag a type, so ten selected pieces of one type give one order.
	std::vector<bool> selected(types.size(), false);
	for(const Piece &piece : match.pieces())
		if(piece.selected && !piece.dead && piece.side == side)
			selected[static_cast<size_t>(piece.type->index)] = true;

	const bool clears = cells.width == 1 && cells.height == 1;
	std::vector<Order> orders;
	for(size_t k = 0; k < types.size(); ++k)
		if(selected[k])
			orders.push_back(clears ? Order::rallyNone(side, types[k]->name)
				: Order::rally(side, types[k]->name, cells));
	return orders;
}

std::vector<CellRect> RallyOrders::shown(const Match &match, Side side)
{
	std::vector<CellRect> rallies;
	for(const std::unique_ptr<PieceType> &type : match.chessSet())
	{
		const TypeSettings &settings = match.settings(side, *type);
		if(settings.rallies && std::find(rallies.begin(), rallies.end(), settings.rally) == rallies.end())
			rallies.push_back(settings.rally);
	}
	return rallies;
}
