#pragma once

#include "commander/Strength.h"
#include "foundation/Random.h"
#include "match/Order.h"

#include <cstdint>
#include <string>

class Behaviour;
class Match;
class PieceType;

// A Commander plays one side of a match the way a player would: it looks at
// the match through its const accessors (the board, both sides' pieces, its
// own side's money and settings) and gives the player's orders, at most one
// every 15 steps, a quick human's pace. It never changes the match itself:
// whoever holds it hands its orders to Match::apply, by the same path as the
// player's, so they are recorded and replayed like any other.
//
// It is asked right after every step the match makes (never while the match
// stands still), so a match with commanders plays the same from its seed
// wherever it runs. What it draws at random comes from a generator of its
// own, seeded from the match's seed and its side.
//
// What each strength does (a match between commanders is a race to the
// enemy king, which moves a cell in about 100 steps):
// - easy sells its pawns, buys speed, and after a minute and a half sends
//   one type of piece after another at the enemy king, a type every 600
//   steps, at a slow hand;
// - normal also keeps its king out of reach, sends the other types in with
//   the most headlong behaviour, and after half a minute sends a type every
//   75 steps;
// - hard attacks at once; it also keeps the pieces along its own king's
//   side home round the king, where raiders arrive, and sends all the
//   others at once, every 30 steps, so a new piece is on its way within a
//   second;
// - normal and hard answer a threat before anything else: while enemies
//   stand near their king (KingThreat), they turn the king's behaviour to
//   the one that keeps out of reach and, once a second, send the pieces on
//   the threat's side of the king at the raiders.
class Commander {
public:
	// Steps between two orders at least.
	static constexpr int32_t pace = 15;
	// Steps from a look to the next one at most: a pace, and an easy
	// commander's slower hand.
	static constexpr int32_t longestWait = 4 * pace;

	// Everything a commander's next looks depend on, as a save holds it:
	// its side and strength, both generators, its pace, the order it
	// planned and the piece that marks its selection (the type as its place
	// in the chess set, -1 for none), and when it last started each plan.
	struct State {
		Side side = Side::White;
		Strength strength = Strength::None;
		Random::State whiteRandom;
		Random::State blackRandom;
		int32_t nextStep = pace;
		bool hasFollowUp = false;
		Order followUp;
		int32_t markerSlot = 0;
		int32_t markerType = -1;
		bool wiped = false;
		int32_t lastSale = 0;
		int32_t lastStrike = 0;
		int32_t lastGuard = 0;
		int32_t lastDefence = 0;
		int32_t nextType = 0;

		bool operator==(const State &other) const;
		bool operator!=(const State &other) const { return !(*this == other); }
	};

	Commander(const Match &match, Side side, Strength strength);

	// Whether the commander has an order after the step just made; when it
	// has, the order is in order and must be applied before the next step.
	bool decide(Order &order);
	// The side changes hands (the player took the other one): the commander
	// plays this side from now on, with a generator of that side.
	void takeSide(Side side);

	Side side() const { return ownSide; }
	// The first step after which it looks at the match again: before it,
	// decide() gives nothing and reads nothing.
	int32_t nextLook() const { return nextStep; }
	Strength strength() const { return level; }
	// The seed of a side's own generator in a match of that seed.
	static uint32_t seedFor(uint32_t matchSeed, Side side);

	State state() const;
	// Goes on from a saved state. Gives why the state can be no commander
	// of this match (a marked slot past the pool's records, a type the data
	// set lacks, a generator's position out of range, a plan started after
	// the match's step or a look due further on than it ever waits),
	// leaving the
	// commander as it was; or nothing once it is done.
	std::string restore(const State &state);

private:
	// The order for this look, when there is one worth giving.
	bool next(Order &order);
	bool sellPawns(Order &order);
	bool buy(Order &order);
	bool setBehaviours(Order &order);
	bool defend(Order &order);
	bool guard(Order &order);
	bool attack(Order &order);
	// Whether the selection given last is still there.
	bool selectionKept() const;
	// The slot of the side's first live piece of the type, or inside the
	// cells; -1 for none.
	int32_t firstOfType(const PieceType &type) const;
	int32_t firstInside(const CellRect &cells) const;
	const Piece &king(Side side) const;
	// The order to give at the next look, after the selection given now,
	// which holds the piece in the marker slot.
	void plan(const Order &order, int32_t marker);
	// Gives one step of the type's behaviour towards the wanted one, if it
	// is not that one yet.
	bool steer(const PieceType &type, const Behaviour *wanted, Order &order);
	// The band of the board along the own king's side edge, and the rest.
	CellRect home() const;
	CellRect field() const;
	bool due(int32_t since, int32_t interval) const;
	Random &random() { return ownSide == Side::White ? whiteRandom : blackRandom; }

private:
	const Match &match;
	Side ownSide;
	Strength level;
	// One generator for each side, so taking the other side plays it as a
	// commander of that side would from the start.
	Random whiteRandom;
	Random blackRandom;
	// The first step at which the next order may be given.
	int32_t nextStep = pace;
	// An order that waits for the selection given just before.
	bool hasFollowUp = false;
	Order followUp;
	// A piece of that selection, to tell whether it is still there.
	int32_t markerSlot = 0;
	const PieceType *markerType = nullptr;
	// The last selection was gone before its order (its marked piece taken,
	// or its marks cleared): the next plan selects by type.
	bool wiped = false;
	// When each kind of plan was last started.
	int32_t lastSale = 0;
	int32_t lastStrike = 0;
	int32_t lastGuard = 0;
	int32_t lastDefence = 0;
	// The type the next send goes round to.
	size_t nextType = 0;
};
