#include "match/MatchStats.h"

#include "board/Board.h"
#include "content/ChessSet.h"
#include "match/Match.h"
#include "match/Order.h"

#include <utility>

int32_t SideTally::live() const
{
	int32_t sum = 0;
	for(int32_t count : liveByType)
		sum += count;
	return sum;
}

MatchStats::MatchStats(const Match &match)
	: game(match)
{
	sample();
}

MatchStats::MatchStats(const Match &match, const std::array<int32_t, 2> &ordersSoFar,
	std::vector<StatsSample> earlier)
	: game(match), orders(ordersSoFar), taken(std::move(earlier))
{
	while(!taken.empty() && taken.back().step > game.steps())
		taken.pop_back();
	finish();
}

void MatchStats::orderGiven(const Order &order)
{
	// Counted as a recording holds them, so that a replay's record tells
	// the same: an order naming a type the data set lacks is left out.
	if(!game.ignores(order))
		++orders[static_cast<size_t>(order.side)];
}

void MatchStats::stepMade()
{
	// The sample sees the step before any order given after it.
	if(game.steps() % sampleInterval == 0 || game.over())
		finish();
}

void MatchStats::wentBack(const std::array<int32_t, 2> &ordersSoFar)
{
	while(!taken.empty() && taken.back().step > game.steps())
		taken.pop_back();
	orders = ordersSoFar;
	// A match always has its first sample.
	if(taken.empty())
		sample();
}

void MatchStats::finish()
{
	if(taken.empty() || taken.back().step != game.steps())
		sample();
}

void MatchStats::sample()
{
	StatsSample now;
	now.step = game.steps();
	for(Side side : {Side::White, Side::Black})
		now.sides[static_cast<size_t>(side)] = tally(game, side, orders[static_cast<size_t>(side)]);
	taken.push_back(now);
}

SideTally MatchStats::tally(const Match &match, Side side, int32_t orders)
{
	SideTally tally;
	const ChessSet &types = match.chessSet();
	tally.liveByType.assign(types.size(), 0);
	for(const Piece &piece : match.pieces())
	{
		if(piece.dead || piece.side != side)
			continue;
		// By identity: two types may share a name.
		for(size_t k = 0; k < types.size(); ++k)
			if(types[k].get() == piece.type)
			{
				++tally.liveByType[k];
				break;
			}
	}
	// A cell covered by this side alone has only its bit set.
	const uint8_t alone = side == Side::White ? Board::whiteCovers : Board::blackCovers;
	const Board &board = match.board();
	for(int cell = 0; cell < Board::cellCount; ++cell)
		tally.cells += board.sidesAt(cell) == alone;
	tally.money = match.money(side);
	tally.lost = match.lost(side);
	tally.orders = orders;
	return tally;
}
