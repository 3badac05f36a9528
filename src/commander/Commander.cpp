#include "commander/Commander.h"

#include "board/Board.h"
#include "content/Behaviour.h"
#include "content/ChessSet.h"
#include "foundation/Fnv1a.h"
#include "match/KingThreat.h"
#include "match/Match.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {
	// Steps between two sends of the same kind, by strength.
	const int32_t easyStrikeInterval = 600;
	const int32_t normalStrikeInterval = 75;
	const int32_t hardStrikeInterval = 30;
	// The first attack waits: a player new to the board gets a minute and a
	// half against an easy opponent (at 60 steps a second) and half a minute
	// against a normal one to read it and send a defence; a hard one comes
	// at once.
	const int32_t easyFirstStrike = 5400;
	const int32_t normalFirstStrike = 1800;
	const int32_t guardInterval = 300;
	const int32_t saleInterval = 600;
	// While enemies stand near its king, a normal or hard commander sends
	// the pieces round the king at them once a second: the two orders of a
	// defence leave two looks of each second to the rest of its play.
	const int32_t defenceInterval = 60;
	// How far round the king the defenders are taken from.
	const int32_t defenceRadius = 16;
	// The strike aims this close around the enemy king, and the guards stand
	// this close around their own.
	const int32_t strikeRadius = 2;
	const int32_t guardRadius = 8;
	// The band of columns along the own king that a hard commander keeps
	// home; its pieces guard the king.
	const int32_t homeBand = 24;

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

bool Commander::State::operator==(const State &other) const
{
	return side == other.side && strength == other.strength && whiteRandom == other.whiteRandom
		&& blackRandom == other.blackRandom && nextStep == other.nextStep && hasFollowUp == other.hasFollowUp
		&& followUp == other.followUp && markerSlot == other.markerSlot && markerType == other.markerType
		&& wiped == other.wiped && lastSale == other.lastSale && lastStrike == other.lastStrike
		&& lastGuard == other.lastGuard && lastDefence == other.lastDefence && nextType == other.nextType;
}

Commander::State Commander::state() const
{
	State saved;
	saved.side = ownSide;
	saved.strength = level;
	saved.whiteRandom = whiteRandom.state();
	saved.blackRandom = blackRandom.state();
	saved.nextStep = nextStep;
	saved.hasFollowUp = hasFollowUp;
	saved.followUp = followUp;
	saved.markerSlot = markerSlot;
	saved.markerType = markerType ? markerType->index : -1;
	saved.wiped = wiped;
	saved.lastSale = lastSale;
	saved.lastStrike = lastStrike;
	saved.lastGuard = lastGuard;
	saved.lastDefence = lastDefence;
	saved.nextType = static_cast<int32_t>(nextType);
	return saved;
}

std::string Commander::restore(const State &saved)
{
	const ChessSet &types = match.chessSet();
	// The marked piece is read at the next look, and the next type is where
	// the round of sends goes on.
	if(saved.markerSlot < 0 || static_cast<size_t>(saved.markerSlot) >= match.pieces().size())
		return "the commander's marked slot " + std::to_string(saved.markerSlot) + " is no record's (there are "
			+ std::to_string(match.pieces().size()) + ")";
	if(saved.markerType < -1 || saved.markerType >= static_cast<int32_t>(types.size()))
		return "the commander's marked type " + std::to_string(saved.markerType) + " is none of the data set's "
			+ std::to_string(types.size());
	if(saved.nextType < 0 || saved.nextType >= static_cast<int32_t>(types.size()))
		return "the commander's next type " + std::to_string(saved.nextType) + " is none of the data set's "
			+ std::to_string(types.size());
	// Its plans are timed by the steps since each started (0: never), and
	// it looks again at most a pace and an easy hand's longest wait on.
	const int64_t steps = match.steps();
	const std::pair<const char *, int32_t> starts[] = {{"sale", saved.lastSale}, {"strike", saved.lastStrike},
		{"guard", saved.lastGuard}, {"defence", saved.lastDefence}};
	for(const auto &start : starts)
		if(start.second < 0 || start.second > steps)
			return std::string("the commander's last ") + start.first + " at step " + std::to_string(start.second)
				+ " is not from 0 to the match's step " + std::to_string(steps);
	if(saved.nextStep < 0 || saved.nextStep > steps + longestWait)
		return "the commander's next look at step " + std::to_string(saved.nextStep) + " is not from 0 to "
			+ std::to_string(steps + longestWait);
	for(const Random::State *generator : {&saved.whiteRandom, &saved.blackRandom})
		if(generator->rear < 0 || generator->rear >= Random::stateWords)
			return "a commander's generator stands at " + std::to_string(generator->rear) + ", not from 0 to "
				+ std::to_string(Random::stateWords - 1);

	ownSide = saved.side;
	level = saved.strength;
	whiteRandom.restore(saved.whiteRandom);
	blackRandom.restore(saved.blackRandom);
	nextStep = saved.nextStep;
	hasFollowUp = saved.hasFollowUp;
	followUp = saved.followUp;
	markerSlot = saved.markerSlot;
	markerType = saved.markerType < 0 ? nullptr : types[static_cast<size_t>(saved.markerType)].get();
	wiped = saved.wiped;
	lastSale = saved.lastSale;
	lastStrike = saved.lastStrike;
	lastGuard = saved.lastGuard;
	lastDefence = saved.lastDefence;
	nextType = static_cast<size_t>(saved.nextType);
	return "";
}

void Commander::takeSide(Side side)
{
	if(side == ownSide)
		return;
	// The new side's plans start afresh; the pace carries over, since the
	// same hand gives the orders.
	ownSide = side;
	hasFollowUp = false;
	wiped = false;
}

bool Commander::due(int32_t since, int32_t interval) const
{
	return since == 0 || match.steps() - since >= interval;
}

bool Commander::decide(Order &order)
{
	if(level == Strength::None || match.over() || match.steps() < nextStep)
		return false;
	// Whatever it decides, it looks again only a pace later.
	nextStep = match.steps() + pace;
	if(!next(order))
		return false;
	// An easy commander is a slower hand.
	if(level == Strength::Easy)
		nextStep += random().below(3 * pace);
	return true;
}

bool Commander::selectionKept() const
{
	// A selection of cells replaces every piece's mark, and the other side's
	// selection by type leaves this side's alone, so one piece that was
	// selected tells for all, as long as it is that piece still (its slot
	// may have gone to a newcomer, which comes unselected: then this side
	// merely plans anew).
	const Piece &marker = match.piece(markerSlot);
	if(!marker.dead && marker.side == ownSide && marker.type == markerType)
		return marker.selected;
	for(const Piece &piece : match.pieces())
		if(piece.selected && !piece.dead && piece.side == ownSide)
			return true;
	return false;
}

int32_t Commander::firstOfType(const PieceType &type) const
{
	// Stops at the first: a look reads no more of the pool than it must,
	// and a crowded board soon shows one of every type near its start.
	for(const Piece &piece : match.pieces())
		if(piece.type == &type && !piece.dead && piece.side == ownSide)
			return piece.slot;
	return -1;
}

int32_t Commander::firstInside(const CellRect &cells) const
{
	for(const Piece &piece : match.pieces())
		if(!piece.dead && piece.side == ownSide && piece.x >= cells.left && piece.x - cells.left < cells.width
			&& piece.y >= cells.top && piece.y - cells.top < cells.height)
			return piece.slot;
	return -1;
}

const Piece &Commander::king(Side side) const
{
	return match.piece(match.kingSlot(side));
}

bool Commander::next(Order &order)
{
	if(hasFollowUp)
	{
		hasFollowUp = false;
		// The piece that marks the selection is gone (taken, or its mark
		// cleared by a selection that clears both sides'): the order might
		// reach nobody, so a new plan is made instead, selecting by type.
		if(selectionKept())
		{
			order = followUp;
			wiped = false;
			return true;
		}
		wiped = true;
	}
	if(level != Strength::Easy && defend(order))
		return true;
	if(level == Strength::Hard && !wiped && guard(order))
		return true;
	if(sellPawns(order) || buy(order))
		return true;
	if(level != Strength::Easy && setBehaviours(order))
		return true;
	return attack(order);
}

bool Commander::sellPawns(Order &order)
{
	const PieceType *pawn = match.typeNamed("Pawn");
	if(!pawn || !due(lastSale, saleInterval))
		return false;
	const int32_t marker = firstOfType(*pawn);
	if(marker < 0)
		return false;
	lastSale = match.steps();
	order = Order::selectType(ownSide, pawn->name, false);
	plan(Order::sellPawns(ownSide), marker);
	return true;
}

bool Commander::buy(Order &order)
{
	// No purchase costs less than the first.
	if(!match.canAfford(ownSide, Match::upgradePrice(0)))
		return false;
	// Speed gains most on the type each piece of which is worth most.
	const PieceType *best = nullptr;
	for(const std::unique_ptr<PieceType> &type : match.chessSet())
		if(type->index != Match::kingType && (!best || type->materialValue > best->materialValue))
			best = type.get();
	if(!best)
		return false;
	if(!match.canAfford(ownSide, match.speedPrice(ownSide, *best)))
		return false;
	order = Order::forType(Order::Kind::BuySpeed, ownSide, best->name);
	return true;
}

bool Commander::setBehaviours(Order &order)
{
	// The king keeps out of reach; the others go where they are sent
	// whatever stands in the way, since the first to reach the enemy king
	// wins.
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

bool Commander::defend(Order &order)
{
	if(!due(lastDefence, defenceInterval))
		return false;
	const KingThreat threat = KingThreat::of(match, ownSide);
	if(!threat.threatened())
		return false;
	// The king keeps out of reach before anything else, one step of its
	// behaviour a look.
	const Behaviour *keepsOut = mostWeighted(match.behaviours(), FactorKind::EnemyCover, -1);
	if(steer(*match.chessSet()[Match::kingType], keepsOut, order))
		return true;
	lastDefence = match.steps();

	// The defenders: the own pieces on the threat's side of the king,
	// across the king's column or row, whichever lies farther from the
	// nearest enemy, so that the king itself is never sent at the raiders.
	const Piece &own = king(ownSide);
	const Piece &enemy = match.piece(threat.nearest);
	const int32_t dx = enemy.x - own.x, dy = enemy.y - own.y;
	CellRect area = around(own.x, own.y, defenceRadius);
	if(std::abs(dx) >= std::abs(dy))
	{
		const int32_t right = area.left + area.width;
		area.left = dx > 0 ? own.x + 1 : area.left;
		area.width = (dx > 0 ? right : own.x) - area.left;
	}
	else
	{
		const int32_t bottom = area.top + area.height;
		area.top = dy > 0 ? own.y + 1 : area.top;
		area.height = (dy > 0 ? bottom : own.y) - area.top;
	}
	const int32_t marker = firstInside(area);
	if(marker < 0)
		return false;
	order = Order::selectOwn(ownSide, area);
	plan(Order::send(ownSide, threat.cells), marker);
	return true;
}

bool Commander::guard(Order &order)
{
	if(!due(lastGuard, guardInterval))
		return false;
	lastGuard = match.steps();
	// The pieces along the own king's edge are the last to reach the enemy
	// and the first to meet a raid: they close round the king.
	const Piece &own = king(ownSide);
	const CellRect band = home();
	const int32_t marker = firstInside(band);
	if(marker < 0)
		return false;
	order = Order::selectOwn(ownSide, band);
	plan(Order::send(ownSide, around(own.x, own.y, guardRadius)), marker);
	return true;
}

bool Commander::attack(Order &order)
{
	const int32_t interval = level == Strength::Easy ? easyStrikeInterval
		: level == Strength::Normal ? normalStrikeInterval : hardStrikeInterval;
	const int32_t firstStrike = level == Strength::Easy ? easyFirstStrike
		: level == Strength::Normal ? normalFirstStrike : 0;
	if(match.steps() < firstStrike || !due(lastStrike, interval))
		return false;
	const Piece &enemy = king(otherSide(ownSide));
	const CellRect target = around(enemy.x, enemy.y, strikeRadius);
	// Everything outside the home band at once, so a piece that just
	// arrived is on its way within two orders.
	if(level == Strength::Hard && !wiped)
	{
		lastStrike = match.steps();
		const CellRect cells = field();
		const int32_t marker = firstInside(cells);
		if(marker < 0)
			return false;
		order = Order::selectOwn(ownSide, cells);
		plan(Order::send(ownSide, target), marker);
		return true;
	}
	// One type after another: selecting a type leaves the other side's
	// selection as it is.
	const ChessSet &types = match.chessSet();
	for(size_t tries = 0; tries < types.size(); ++tries)
	{
		const PieceType &type = *types[nextType];
		nextType = (nextType + 1) % types.size();
		const int32_t marker = type.index == Match::kingType ? -1 : firstOfType(type);
		if(marker < 0)
			continue;
		lastStrike = match.steps();
		order = Order::selectType(ownSide, type.name, false);
		plan(Order::send(ownSide, target), marker);
		return true;
	}
	return false;
}

void Commander::plan(const Order &order, int32_t marker)
{
	followUp = order;
	hasFollowUp = true;
	markerSlot = marker;
	markerType = match.piece(marker).type;
}

CellRect Commander::home() const
{
	const int32_t kingX = king(ownSide).x;
	// The band of columns from the own king to the nearer side edge.
	CellRect band{0, 0, 0, Board::height};
	if(kingX < Board::width / 2)
		band.width = std::min(Board::width, kingX + homeBand);
	else
	{
		band.left = std::max(0, kingX - homeBand + 1);
		band.width = Board::width - band.left;
	}
	return band;
}

CellRect Commander::field() const
{
	// The rest of the board.
	const CellRect band = home();
	if(band.left == 0)
		return CellRect{band.width, 0, Board::width - band.width, Board::height};
	return CellRect{0, 0, band.left, Board::height};
}
