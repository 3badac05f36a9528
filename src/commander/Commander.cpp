#include "commander/Commander.h"

#include "board/Board.h"
#include "commander/Survey.h"
#include "content/Behaviour.h"
#include "content/ChessSet.h"
#include "foundation/Fnv1a.h"
#include "match/Match.h"

#include <algorithm>
#include <cstdlib>

namespace {
	// The behaviour that weighs one factor most, in the direction asked
	// (sign -1: the most negative weight). Chosen by what the behaviours
	// weigh, not by their names, so it works for any data set.
	const Behaviour *mostWeighted(const BehaviourList &list, FactorKind kind, int32_t sign)
	{
		const Behaviour *best = nullptr;
		int64_t bestWeight = 0;
		for(const std::unique_ptr<Behaviour> &behaviour : list)
		{
			int64_t weight = 0;
			for(const BehaviourFactor &factor : behaviour->factors)
				if(factor.kind == kind)
					weight += factor.weight;
			if(!best || weight * sign > bestWeight * sign)
			{
				best = behaviour.get();
				bestWeight = weight;
			}
		}
		return best;
	}

	CellRect around(int32_t x, int32_t y, int32_t radius)
	{
		int32_t left = std::max(0, x - radius);
		int32_t top = std::max(0, y - radius);
		int32_t right = std::min(Board::width - 1, x + radius);
		int32_t bottom = std::min(Board::height - 1, y + radius);
		return CellRect{left, top, right - left + 1, bottom - top + 1};
	}
}

Commander::Commander(const Match &match, Side side, Strength strength)
	: match(match), ownSide(side), level(strength), whiteRandom(seedFor(match.seed(), Side::White)),
	blackRandom(seedFor(match.seed(), Side::Black))
{
}

uint32_t Commander::seedFor(uint32_t matchSeed, Side side)
{
	Fnv1a hash;
	hash.addInt32(static_cast<int32_t>(matchSeed));
	hash.addInt32(static_cast<int32_t>(side));
	return static_cast<uint32_t>(hash.value() ^ (hash.value() >> 32));
}

void Commander::takeSide(Side side)
{
	if(side == ownSide)
		return;
	// The new side's plans start afresh; the pace carries over, since the
	// same hand gives the orders.
	ownSide = side;
	hasFollowUp = false;
	striking = false;
}

bool Commander::due(int32_t since, int32_t interval) const
{
	return since == 0 || match.steps() - since >= interval;
}

bool Commander::decide(Order &order)
{
	if(level == Strength::None || match.over() || match.steps() < nextStep)
		return false;
	// Whatever it decides, it looks again only a pace later: a look costs a
	// pass over the pieces.
	nextStep = match.steps() + pace;
	Survey survey(match, ownSide, stageCells());
	if(hasFollowUp)
	{
		hasFollowUp = false;
		// Somebody's selection replaced ours in the meantime: the order
		// would go to nobody, so a new plan is made instead.
		if(survey.ownSelected > 0)
		{
			order = followUp;
			return true;
		}
	}
	if(!choose(survey, order))
		return false;
	// An easy commander is a slower hand.
	if(level == Strength::Easy)
		nextStep += random().below(3 * pace);
	return true;
}

bool Commander::choose(const Survey &survey, Order &order)
{
	if(level == Strength::Hard && defend(survey, order))
		return true;
	if(sellPawns(survey, order) || buy(survey, order))
		return true;
	if(level != Strength::Easy && setBehaviours(survey, order))
		return true;
	return attack(survey, order);
}

bool Commander::sellPawns(const Survey &survey, Order &order)
{
	const PieceType *pawn = match.typeNamed("Pawn");
	if(!pawn || survey.ownByType[static_cast<size_t>(pawn->index)] < 10 || !due(lastSale, 600))
		return false;
	lastSale = match.steps();
	order = Order::selectType(ownSide, pawn->name, false);
	followUp = Order::sellPawns(ownSide);
	hasFollowUp = true;
	return true;
}

bool Commander::buy(const Survey &survey, Order &order)
{
	// The type with the most material on the board gains most from speed.
	const PieceType *best = nullptr;
	int64_t bestMaterial = 0;
	for(const std::unique_ptr<PieceType> &type : match.chessSet())
	{
		if(type->index == Match::kingType)
			continue;
		int64_t material = int64_t(survey.ownByType[static_cast<size_t>(type->index)]) * type->materialValue;
		if(!best || material > bestMaterial)
		{
			best = type.get();
			bestMaterial = material;
		}
	}
	if(!best)
		return false;
	const TypeSettings &settings = match.settings(ownSide, *best);
	if(Match::upgradePrice(int64_t(settings.energyRate) - best->energyPerTurn) >= match.money(ownSide))
		return false;
	order = Order::forType(Order::Kind::BuySpeed, ownSide, best->name);
	return true;
}

bool Commander::setBehaviours(const Survey &survey, Order &order)
{
	(void)survey;
	const ChessSet &types = match.chessSet();
	const BehaviourList &list = match.behaviours();
	if(steer(*types[Match::kingType], mostWeighted(list, FactorKind::EnemyCover, -1), order))
		return true;
	const Behaviour *headlong = mostWeighted(list, FactorKind::DestinationDistance, -1);
	for(const std::unique_ptr<PieceType> &type : types)
		if(type->index != Match::kingType && steer(*type, headlong, order))
			return true;
	return false;
}

bool Commander::steer(const PieceType &type, const Behaviour *wanted, Order &order)
{
	if(!wanted || match.settings(ownSide, type).behaviour == wanted)
		return false;
	order = Order::forType(Order::Kind::StepBehaviour, ownSide, type.name);
	return true;
}

bool Commander::defend(const Survey &survey, Order &order)
{
	(void)survey;
	(void)order;
	return false;
}

bool Commander::attack(const Survey &survey, Order &order)
{
	const int32_t interval = level == Strength::Easy ? 300 : 150;
	if(!due(lastStrike, interval))
		return false;
	const ChessSet &types = match.chessSet();
	for(size_t tries = 0; tries < types.size(); ++tries)
	{
		const PieceType &type = *types[nextType];
		nextType = (nextType + 1) % types.size();
		if(type.index == Match::kingType || survey.ownByType[static_cast<size_t>(type.index)] == 0)
			continue;
		lastStrike = match.steps();
		sendType(type, strikeCells(survey), order);
		return true;
	}
	return false;
}

void Commander::sendType(const PieceType &type, const CellRect &cells, Order &order)
{
	order = Order::selectType(ownSide, type.name, false);
	followUp = Order::send(ownSide, cells);
	hasFollowUp = true;
}

CellRect Commander::strikeCells(const Survey &survey) const
{
	return around(survey.enemyKingX, survey.enemyKingY, 2);
}

CellRect Commander::stageCells() const
{
	const Piece &king = match.piece(match.kingSlot(otherSide(ownSide)));
	return around(king.x, king.y, 30);
}
