#include "match/Match.h"

#include "match/PieceAI.h"

#include <limits>

namespace {
	const int spawnTries = 10;

	bool inside(const Piece &piece, const CellRect &cells)
	{
		// Widened: a rectangle reaching past the 32-bit range must not wrap.
		return piece.x >= cells.left && int64_t(piece.x) - cells.left < cells.width
			&& piece.y >= cells.top && int64_t(piece.y) - cells.top < cells.height;
	}
}

std::unique_ptr<Match> Match::load(uint32_t seed, std::string &problem, const std::string &resourcesDir)
{
	std::unique_ptr<BehaviourList> behaviours = loadBehaviours(nullptr, resourcesDir);
	std::unique_ptr<ChessSet> chessSet = loadChessSet(nullptr, resourcesDir);
	problem = unusableDataReason(*behaviours, *chessSet);
	if(!problem.empty())
		return nullptr;
	return std::unique_ptr<Match>(new Match(seed, std::move(behaviours), std::move(chessSet)));
}

Match::Match(uint32_t seed, std::unique_ptr<BehaviourList> behaviours, std::unique_ptr<ChessSet> chessSet)
	: behaviourList(std::move(behaviours)), types(std::move(chessSet)), grid(new Board),
	sideSettings(*types, *behaviourList), random(seed), startSeed(seed)
{
	// Nothing before this draws a number, so the kings' starting energies
	// are the first two draws of the match, the Black king's first.
	const PieceType *kingType = (*types)[Match::kingType].get();
	kings[static_cast<size_t>(Side::Black)] = pool.place(*grid, kingType, Side::Black, 0, 0, random);
	kings[static_cast<size_t>(Side::White)] = pool.place(*grid, kingType, Side::White, Board::width - 1,
		Board::height - 1, random);
}

std::string Match::unusableDataReason(const BehaviourList &behaviours, const ChessSet &chessSet)
{
	std::string reason;
	if(behaviours.size() < 2)
		reason = "Behaviour list needs at least 2 behaviours, found " + std::to_string(behaviours.size());
	if(chessSet.size() < 6)
	{
		if(!reason.empty())
			reason += "; ";
		reason += "Chess set needs at least 6 piece types, found " + std::to_string(chessSet.size());
	}
	return reason;
}

int64_t Match::upgradePrice(int64_t level)
{
	// Beyond this level no side's money could ever pay; capping it keeps the
	// square from overflowing when a piece file holds an extreme rate.
	const int64_t unaffordableLevel = 100000;
	if(level > unaffordableLevel || level < -unaffordableLevel)
		level = unaffordableLevel;
	return 10 * level * level + 10;
}

void Match::step()
{
	if(over())
		return;
	++stepCount;
	if(stepCount % spawnInterval == 0)
		spawn();
	walkPieces();
	checkEnd();
}

void Match::spawn()
{
	// The draws come in this order: side, then x and y for each cell tried,
	// then the type, then the starting energy inside addPiece.
	Side side = random.below(100) < 50 ? Side::Black : Side::White;
	int32_t firstColumn = side == Side::Black ? 0 : Board::width / 2;
	for(int attempt = 0; attempt < spawnTries; ++attempt)
	{
		int32_t x = random.below(Board::width / 2) + firstColumn;
		int32_t y = random.below(Board::height);
		if(grid->occupantAt(Board::countIndex(x, y)) != -1)
			continue;
		const PieceType *type = (*types)[random.below(spawnableTypes)].get();
		const int32_t slot = pool.place(*grid, type, side, x, y, random);
		// A rally draws nothing: a match without one plays as it always has.
		const TypeSettings &settings = sideSettings.of(side, *type);
		if(settings.rallies)
			pool.record(slot).destination = settings.rally;
		return;
	}
}

void Match::walkPieces()
{
	int32_t whiteCount = 0;
	int32_t blackCount = 0;
	// By index: a turn never adds a record, but captures mark records that
	// the walk may still reach, and those are skipped.
	for(size_t i = 0; i < pool.size(); ++i)
	{
		Piece &piece = pool.record(static_cast<int32_t>(i));
		if(piece.dead)
			continue;
		++(piece.side == Side::White ? whiteCount : blackCount);
		piece.gainEnergy(sideSettings.of(piece).energyRate);
		// The surplus carries over so fast pieces keep their rhythm.
		if(piece.energy > turnCost)
		{
			piece.energy -= turnCost;
			takeTurn(pool, piece.slot, *grid, sideSettings, random);
		}
	}
	counts[static_cast<size_t>(Side::White)] = whiteCount;
	counts[static_cast<size_t>(Side::Black)] = blackCount;
}

void Match::checkEnd()
{
	bool whiteKingDead = pool.record(kingSlot(Side::White)).dead;
	bool blackKingDead = pool.record(kingSlot(Side::Black)).dead;
	if(whiteKingDead && blackKingDead)
		outcome = MatchResult::Draw;
	else if(whiteKingDead)
		outcome = MatchResult::BlackWins;
	else if(blackKingDead)
		outcome = MatchResult::WhiteWins;
	else if(stepCount >= lastStep)
		outcome = MatchResult::Draw;
}

void Match::select(Side side, const CellRect &cells)
{
	// A new selection always replaces the old one, of both sides.
	for(Piece &piece : pool)
		piece.selected = !piece.dead && piece.side == side && inside(piece, cells);
}

void Match::selectOwn(Side side, const CellRect &cells)
{
	for(Piece &piece : pool)
		if(piece.side == side)
			piece.selected = !piece.dead && inside(piece, cells);
}

void Match::sendSelection(Side side, const CellRect &cells)
{
	for(Piece &piece : pool)
		if(piece.selected && !piece.dead && piece.side == side)
			piece.destination = cells;
}

void Match::selectType(Side side, const std::string &typeName, bool keep)
{
	for(Piece &piece : pool)
	{
		if(piece.dead || piece.side != side)
			continue;
		if(piece.type->name != typeName)
			piece.selected = false;
		else if(!keep)
			piece.selected = true;
	}
}

void Match::stepBehaviour(Side side, const std::string &typeName)
{
	const BehaviourList &list = *behaviourList;
	if(list.empty())
		return;
	for(const std::unique_ptr<PieceType> &type : *types)
	{
		if(type->name != typeName)
			continue;
		const Behaviour *&current = sideSettings.of(side, *type).behaviour;
		// By identity: two behaviours may share a name. One the list does
		// not hold steps to the first.
		size_t next = 0;
		for(size_t k = 0; k < list.size(); ++k)
			if(list[k].get() == current)
			{
				next = (k + 1) % list.size();
				break;
			}
		current = list[next].get();
	}
}

int64_t Match::speedPrice(Side side, const PieceType &type) const
{
	// The level is what was bought over the type's own rate.
	return upgradePrice(int64_t(settings(side, type).energyRate) - type.energyPerTurn);
}

int64_t Match::blockPrice(Side side, const PieceType &type) const
{
	return upgradePrice(settings(side, type).blockChance);
}

void Match::buySpeed(Side side, const std::string &typeName)
{
	for(const std::unique_ptr<PieceType> &type : *types)
	{
		if(type->name != typeName)
			continue;
		int32_t &rate = sideSettings.of(side, *type).energyRate;
		const int64_t price = speedPrice(side, *type);
		// A rate at the largest number cannot rise, and such a purchase
		// takes no money.
		if(canAfford(side, price) && rate < std::numeric_limits<int32_t>::max())
		{
			++rate;
			moneyOf(side) -= static_cast<int32_t>(price);
		}
	}
}

void Match::buyBlock(Side side, const std::string &typeName)
{
	for(const std::unique_ptr<PieceType> &type : *types)
	{
		if(type->name != typeName)
			continue;
		int32_t &chance = sideSettings.of(side, *type).blockChance;
		const int64_t price = blockPrice(side, *type);
		if(canAfford(side, price) && chance < std::numeric_limits<int32_t>::max())
		{
			++chance;
			moneyOf(side) -= static_cast<int32_t>(price);
		}
	}
}

int32_t Match::sellPawns(Side side)
{
	int32_t removed = 0;
	for(size_t slot = 0; slot < pool.size(); ++slot)
	{
		const Piece &piece = pool.record(slot);
		if(!piece.selected || piece.dead || piece.side != side || piece.type->name != "Pawn")
			continue;
		// Paid whether or not the block chance keeps the pawn on the board;
		// a purse at the largest number stays there.
		if(moneyOf(side) < std::numeric_limits<int32_t>::max())
			moneyOf(side) += 1;
		if(pool.tryRemove(*grid, piece.slot, sideSettings.of(piece).blockChance, random))
			++removed;
	}
	return removed;
}

void Match::setGroup(Side side, int32_t group)
{
	if(group < Order::firstGroup || group > Order::lastGroup)
		return;
	const uint16_t bit = static_cast<uint16_t>(1u << group);
	// A dead record keeps its bits, which no selection reads, until a new
	// piece takes its slot with none.
	for(Piece &piece : pool)
		if(piece.side == side && !piece.dead)
			piece.groups = static_cast<uint16_t>(piece.selected ? piece.groups | bit : piece.groups & ~bit);
}

void Match::selectGroup(Side side, int32_t group)
{
	if(group < Order::firstGroup || group > Order::lastGroup)
		return;
	const uint16_t bit = static_cast<uint16_t>(1u << group);
	for(Piece &piece : pool)
		if(piece.side == side)
			piece.selected = !piece.dead && (piece.groups & bit) != 0;
}

void Match::setRally(Side side, const std::string &typeName, const CellRect &cells)
{
	for(const std::unique_ptr<PieceType> &type : *types)
		if(type->name == typeName)
		{
			TypeSettings &settings = sideSettings.of(side, *type);
			settings.rallies = true;
			settings.rally = cells;
		}
}

void Match::clearRally(Side side, const std::string &typeName)
{
	for(const std::unique_ptr<PieceType> &type : *types)
		if(type->name == typeName)
			sideSettings.of(side, *type).rallies = false;
}

int32_t Match::apply(const Order &order)
{
	switch(order.kind)
	{
		case Order::Kind::Select:
			select(order.side, order.cells);
			break;
		case Order::Kind::SelectOwn:
			selectOwn(order.side, order.cells);
			break;
		case Order::Kind::Send:
			sendSelection(order.side, order.cells);
			break;
		case Order::Kind::SelectType:
			selectType(order.side, order.typeName, order.keep);
			break;
		case Order::Kind::StepBehaviour:
			stepBehaviour(order.side, order.typeName);
			break;
		case Order::Kind::BuySpeed:
			buySpeed(order.side, order.typeName);
			break;
		case Order::Kind::BuyBlock:
			buyBlock(order.side, order.typeName);
			break;
		case Order::Kind::SellPawns:
			return sellPawns(order.side);
		case Order::Kind::GroupSet:
			setGroup(order.side, order.group);
			break;
		case Order::Kind::GroupSelect:
			selectGroup(order.side, order.group);
			break;
		case Order::Kind::Rally:
			if(order.clears)
				clearRally(order.side, order.typeName);
			else
				setRally(order.side, order.typeName, order.cells);
			break;
		case Order::Kind::Count:
			break;
	}
	return 0;
}

int32_t Match::liveCount(Side side) const
{
	int32_t count = 0;
	for(const Piece &piece : pool)
		count += !piece.dead && piece.side == side;
	return count;
}

const PieceType *Match::typeNamed(const std::string &name) const
{
	for(const std::unique_ptr<PieceType> &type : *types)
		if(type->name == name)
			return type.get();
	return nullptr;
}

bool Match::ignores(const Order &order) const
{
	// Selecting a type no piece has still unselects the side's pieces. A
	// group out of the keys' range is no group at all.
	if(order.hasGroup())
		return order.group < Order::firstGroup || order.group > Order::lastGroup;
	return order.hasType() && order.kind != Order::Kind::SelectType && !typeNamed(order.typeName);
}

MatchState Match::state() const
{
	MatchState saved;
	saved.seed = startSeed;
	saved.steps = stepCount;
	saved.result = outcome;
	saved.money = purse;
	saved.lost = {pool.removedOf(Side::White), pool.removedOf(Side::Black)};
	saved.counted = counts;
	saved.kings = kings;
	saved.random = random.state();
	for(Side side : {Side::White, Side::Black})
		for(const std::unique_ptr<PieceType> &type : *types)
		{
			const TypeSettings &own = settings(side, *type);
			SettingsRecord record;
			record.energyRate = own.energyRate;
			record.blockChance = own.blockChance;
			record.rallies = own.rallies;
			record.rally = own.rally;
			record.behaviour = -1;
			// By identity, as the behaviour Button steps through them.
			for(size_t k = 0; k < behaviourList->size(); ++k)
				if((*behaviourList)[k].get() == own.behaviour)
					record.behaviour = static_cast<int32_t>(k);
			saved.settings[static_cast<size_t>(side)].push_back(record);
		}
	saved.pieces.reserve(pool.size());
	for(const Piece &piece : pool)
	{
		PieceRecord record;
		record.slot = piece.slot;
		record.type = piece.type ? piece.type->index : -1;
		record.side = piece.side;
		record.x = piece.x;
		record.y = piece.y;
		record.energy = piece.energy;
		record.dead = piece.dead;
		record.selected = piece.selected;
		record.groups = piece.groups;
		record.destination = piece.destination;
		saved.pieces.push_back(record);
	}
	saved.freeSlots.assign(pool.freeQueue().begin(), pool.freeQueue().end());
	return saved;
}

std::string Match::restore(const MatchState &saved)
{
	if(saved.seed != startSeed)
		return "the state is of seed " + std::to_string(saved.seed) + ", the match of seed " + std::to_string(startSeed);
	const std::string problem = saved.problemOver(*types, *behaviourList);
	if(!problem.empty())
		return problem;

	// The state holds: the pool of the match as built goes first, so that
	// a large save's records are never held three times over.
	pool = PiecePool(std::vector<Piece>(), std::deque<int32_t>(), {0, 0});
	std::vector<Piece> records;
	records.reserve(saved.pieces.size());
	for(const PieceRecord &record : saved.pieces)
	{
		Piece piece;
		piece.slot = record.slot;
		piece.type = record.type < 0 ? nullptr : (*types)[static_cast<size_t>(record.type)].get();
		piece.side = record.side;
		piece.x = record.x;
		piece.y = record.y;
		piece.energy = record.energy;
		piece.dead = record.dead;
		piece.selected = record.selected;
		piece.groups = record.groups;
		piece.destination = record.destination;
		records.push_back(piece);
	}
	// The board as the live pieces make it: each one's cover and its cell,
	// as placing it did. Cleared where it lies: a board of 1.5 MB made anew
	// costs more in the memory's first touch than the whole rest of a load.
	grid->clear();
	for(const Piece &piece : records)
		if(!piece.dead)
		{
			grid->updateCover(piece, +1);
			grid->setOccupant(Board::countIndex(piece.x, piece.y), piece.slot);
		}
	pool = PiecePool(std::move(records), std::deque<int32_t>(saved.freeSlots.begin(), saved.freeSlots.end()),
		saved.lost);
	for(Side side : {Side::White, Side::Black})
		for(const std::unique_ptr<PieceType> &type : *types)
		{
			const SettingsRecord &record = saved.settings[static_cast<size_t>(side)][static_cast<size_t>(type->index)];
			TypeSettings &own = sideSettings.of(side, *type);
			own.energyRate = record.energyRate;
			own.behaviour = (*behaviourList)[static_cast<size_t>(record.behaviour)].get();
			own.blockChance = record.blockChance;
			own.rallies = record.rallies;
			own.rally = record.rally;
		}
	random.restore(saved.random);
	purse = saved.money;
	counts = saved.counted;
	kings = saved.kings;
	stepCount = saved.steps;
	outcome = saved.result;
	return "";
}
