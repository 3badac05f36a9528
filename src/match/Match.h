#pragma once

#include "board/Board.h"
#include "board/Piece.h"
#include "content/Behaviour.h"
#include "content/ChessSet.h"
#include "foundation/Random.h"
#include "foundation/ResourcePaths.h"
#include "match/MatchResult.h"
#include "match/MatchState.h"
#include "match/Order.h"
#include "match/PiecePool.h"
#include "match/SideSettings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A Match is one game of Velmor without any picture of it: the board and its
// pieces, the piece types and behaviours it was read with, what each side has
// bought and picked, both sides' money, the steps made and the result. It
// draws every random number from a generator of its own, seeded once, so a
// seed and the orders given at each step decide everything.
//
// Its state changes only through its operations: one simulation step, and the
// orders a side's commander gives (each says which side it acts for). A
// screen reads it through the const accessors and draws it.
class Match {
public:
	static constexpr int32_t kingType = 5;
	static constexpr int32_t spawnableTypes = 5;
	static constexpr int32_t turnCost = 2000;
	static constexpr int32_t spawnInterval = 15;
	// The step at which a match still running ends in a draw: over a year of
	// play at 60 steps a second, and far enough below the largest 32-bit
	// number that every step counted from the match's (a commander's next
	// look, the network's window) stays in range.
	static constexpr int32_t lastStep = 2000000000;

	// Reads the data set (behaviours first, then the chess set, with their
	// log entries), then builds the board and the pool and places the Black
	// king at the top-left corner and the White king at the bottom-right
	// one: their starting energies are the generator's first two draws.
	// Gives nothing and says why in problem when the data set cannot make a
	// match.
	static std::unique_ptr<Match> load(uint32_t seed, std::string &problem,
		const std::string &resourcesDir = ResourcePaths::resourcesDir);
	// Why these lists cannot make a match, or nothing when they can.
	static std::string unusableDataReason(const BehaviourList &behaviours, const ChessSet &chessSet);
	// The price of the next speed or block purchase at this level.
	static int64_t upgradePrice(int64_t level);
	// The price of the side's next Speed + or Block + for the type: the one
	// home of the rule the match, the commander and the panel's tags share.
	int64_t speedPrice(Side side, const PieceType &type) const;
	int64_t blockPrice(Side side, const PieceType &type) const;
	// Money equal to the price is not enough: the side needs more.
	bool canAfford(Side side, int64_t price) const { return price < money(side); }

	Match(const Match &) = delete;
	Match &operator=(const Match &) = delete;

	// One simulation step: a random arrival every 15th step, energy for every
	// live piece, a turn for each whose energy passes 2000, then the kings'
	// fate; at lastStep a match still running is a draw. Does nothing once
	// the match is over.
	void step();

	// The orders. Selecting replaces every selection, of both sides, with
	// the side's live pieces inside the cells; sending gives the side's
	// selected live pieces the cells as destination.
	void select(Side side, const CellRect &cells);
	// Selecting with a commander on the other side: the same for the side's
	// own pieces, and the other side's marks stay as they are.
	void selectOwn(Side side, const CellRect &cells);
	void sendSelection(Side side, const CellRect &cells);
	// Selects the side's pieces of the named types, unselecting its others;
	// keep leaves only those already selected.
	void selectType(Side side, const std::string &typeName, bool keep);
	// Steps the named types' behaviour to the next one of the list.
	void stepBehaviour(Side side, const std::string &typeName);
	// One more energy per step, or one more percent of block chance, for the
	// named types, when the side has more money than the price.
	void buySpeed(Side side, const std::string &typeName);
	void buyBlock(Side side, const std::string &typeName);
	// Sells the side's selected live pawns for 1 each, paid also when the
	// block chance keeps the pawn. Gives how many left the board.
	int32_t sellPawns(Side side);
	// Makes the side's selected live pieces its control group (1 to 9), and
	// only those: a piece may belong to any number of groups.
	void setGroup(Side side, int32_t group);
	// Replaces the side's own selection with its live pieces of the group;
	// the other side's marks stay.
	void selectGroup(Side side, int32_t group);
	// The side's pieces of the named types that arrive from now on are sent
	// to the cells; pieces on the board keep their destinations.
	void setRally(Side side, const std::string &typeName, const CellRect &cells);
	// They arrive sent nowhere again.
	void clearRally(Side side, const std::string &typeName);
	// Runs any order: the one path for the screen, a replay and any other
	// commander. Gives how many pieces left the board (only a sale removes
	// any).
	int32_t apply(const Order &order);

	const Board &board() const { return *grid; }
	const std::vector<Piece> &pieces() const { return pool.records(); }
	const Piece &piece(int32_t slot) const { return pool.record(slot); }
	const ChessSet &chessSet() const { return *types; }
	const BehaviourList &behaviours() const { return *behaviourList; }
	const TypeSettings &settings(Side side, const PieceType &type) const { return sideSettings.of(side, type); }
	int32_t money(Side side) const { return purse[static_cast<size_t>(side)]; }
	// The seed its generator started from.
	uint32_t seed() const { return startSeed; }
	// Simulation steps made.
	int32_t steps() const { return stepCount; }
	MatchResult result() const { return outcome; }
	bool over() const { return outcome != MatchResult::Running; }
	int32_t kingSlot(Side side) const { return kings[static_cast<size_t>(side)]; }
	// Live pieces of the side as the last step counted them (0 before the
	// first step).
	int32_t counted(Side side) const { return counts[static_cast<size_t>(side)]; }
	// Live pieces of the side now.
	int32_t liveCount(Side side) const;
	// The side's pieces that left the board so far, captured or sold.
	int32_t lost(Side side) const { return pool.removedOf(side); }
	// The first type of that name in the chess set, or none.
	const PieceType *typeNamed(const std::string &name) const;
	// Whether the order changes nothing because it names a type the data
	// set does not have (a purchase or a behaviour step for a renamed type)
	// or a control group out of range.
	bool ignores(const Order &order) const;

	// The match as a save holds it.
	MatchState state() const;
	// Goes on from a saved state of a match of the same seed over the same
	// data set: the records, the free slots, the settings, the money, the
	// generator and the steps are the state's, and the board is worked out
	// again from the live records. Gives why the state can be no match
	// here (see MatchState::problemOver), leaving the match as it was; or
	// nothing once it is done.
	std::string restore(const MatchState &state);

private:
	// Sets up positions by hand, for tests, benchmarks and tools.
	friend class MatchSetup;

	Match(uint32_t seed, std::unique_ptr<BehaviourList> behaviours, std::unique_ptr<ChessSet> chessSet);

	void spawn();
	void walkPieces();
	void checkEnd();
	int32_t &moneyOf(Side side) { return purse[static_cast<size_t>(side)]; }

private:
	std::unique_ptr<BehaviourList> behaviourList;
	std::unique_ptr<ChessSet> types;
	std::unique_ptr<Board> grid;
	PiecePool pool;
	SideSettings sideSettings;
	Random random;
	uint32_t startSeed;
	std::array<int32_t, 2> purse = {0, 0};
	std::array<int32_t, 2> kings = {-1, -1};
	std::array<int32_t, 2> counts = {0, 0};
	int32_t stepCount = 0;
	MatchResult outcome = MatchResult::Running;
};
