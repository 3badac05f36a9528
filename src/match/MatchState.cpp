/*
 * Checks a saved state before a match takes it over, and compares two states field by field. The
 * check goes from the plain counts to the settings, the piece records, the kings and the free
 * slots, and returns a sentence about the first thing that fails, or an empty text. Its order
 * matters: sizes and ranges are settled before they serve as indexes into the chess set, the cells
 * or the records.
 */
#include "match/MatchState.h"

#include "board/Board.h"
#include "match/Match.h"

namespace {
	std::string slotName(size_t slot)
	{
		return "the record of slot " + std::to_string(slot);
	}

	std::string pieceProblem(const PieceRecord &piece, size_t slot, const ChessSet &chessSet)
	{
		// A slot of -1 passes at any index, any other number only at its own: the record at index
		// 3 may say -1 or 3.
		if(piece.slot != -1 && piece.slot != static_cast<int32_t>(slot))
			return slotName(slot) + " says it is slot " + std::to_string(piece.slot);
		// With 6 types, -1 to 5 pass. The cast keeps the comparison signed: against the unsigned
		// size, -1 would become a huge number and be refused.
		if(piece.type < -1 || piece.type >= static_cast<int32_t>(chessSet.size()))
			return slotName(slot) + " is of type " + std::to_string(piece.type) + ", which the data set lacks (it has "
				+ std::to_string(chessSet.size()) + " types)";
		// A dead record may be empty or still name its former piece; a live one needs both its
		// slot and its type.
		if(!piece.dead && (piece.slot == -1 || piece.type == -1))
			return slotName(slot) + " is live but holds no piece";
		// Dead records are held to this too, although they occupy no cell.
		if(!Board::onBoard(piece.x, piece.y))
			return slotName(slot) + " stands off the board, at (" + std::to_string(piece.x) + ", "
				+ std::to_string(piece.y) + ")";
		return "";
	}
}

std::string MatchState::problemOver(const ChessSet &chessSet, const BehaviourList &behaviours) const
{
	// The counts go on from here as the match plays: each must leave them
	// room to, and a running match must have steps left to make.
	if(steps < 0 || steps > Match::lastStep)
		return "the match has made " + std::to_string(steps) + " steps, not from 0 to "
			+ std::to_string(Match::lastStep);
	// A match already decided may stand at the last step; only a running one is refused there.
	if(steps == Match::lastStep && result == MatchResult::Running)
		return "the match runs at step " + std::to_string(steps) + ", where a running match ends in a draw";
	for(Side side : {Side::White, Side::Black})
	{
		const size_t k = static_cast<size_t>(side);
		// Losses have no upper bound here, while live pieces cannot outnumber the cells.
		if(lost[k] < 0)
			return std::string(sideName(side)) + " lost " + std::to_string(lost[k]) + " pieces";
		if(counted[k] < 0 || counted[k] > Board::cellCount)
			return std::string(sideName(side)) + " counted " + std::to_string(counted[k])
				+ " live pieces, not from 0 to " + std::to_string(Board::cellCount);
	}
	if(random.rear < 0 || random.rear >= Random::stateWords)
		return "the generator's rear position " + std::to_string(random.rear) + " is not from 0 to "
			+ std::to_string(Random::stateWords - 1);
	for(Side side : {Side::White, Side::Black})
	{
		const std::vector<SettingsRecord> &types = settings[static_cast<size_t>(side)];
		// Equal sizes come first because the loop below uses one index for both lists when it
		// names the type.
		if(types.size() != chessSet.size())
			return std::string(sideName(side)) + "'s settings are for " + std::to_string(types.size())
				+ " types, the data set has " + std::to_string(chessSet.size());
		for(size_t k = 0; k < types.size(); ++k)
			if(types[k].behaviour < 0 || types[k].behaviour >= static_cast<int32_t>(behaviours.size()))
				return std::string(sideName(side)) + "'s " + chessSet[k]->name + " have behaviour "
					+ std::to_string(types[k].behaviour) + ", which the data set lacks (it has "
					+ std::to_string(behaviours.size()) + " behaviours)";
	}

	// Every cell holds one live piece at most: the board is worked out again
	// from the records, and a second one would stand where the board
	// believes only the first does.
	std::vector<bool> taken(Board::cellCount, false);
	for(size_t slot = 0; slot < pieces.size(); ++slot)
	{
		const PieceRecord &piece = pieces[slot];
		// This has to pass before the cell is worked out: coordinates off the board could give an
		// index outside the list of taken cells.
		const std::string problem = pieceProblem(piece, slot, chessSet);
		if(!problem.empty())
			return problem;
		// A dead record claims no cell, so it may share its coordinates with a live piece or with
		// other dead ones.
		if(piece.dead)
			continue;
		const size_t cell = static_cast<size_t>(Board::countIndex(piece.x, piece.y));
		if(taken[cell])
		{
			// The search needs no bound, since the record at the current slot matches itself and
			// ends it at the latest. With live pieces of slots 2 and 7 on one cell, the clash
			// shows at slot 7 and the search stops at 2.
			size_t first = 0;
			while(pieces[first].dead || pieces[first].x != piece.x || pieces[first].y != piece.y)
				++first;
			return "the live pieces of slots " + std::to_string(first) + " and " + std::to_string(slot)
				+ " stand on one cell, (" + std::to_string(piece.x) + ", " + std::to_string(piece.y) + ")";
		}
		taken[cell] = true;
	}

	// The match looks at its kings after every step.
	for(Side side : {Side::White, Side::Black})
	{
		const int32_t king = kings[static_cast<size_t>(side)];
		// The range tests stand first so that the record is read only at a valid index. The dead
		// flag is not looked at, so a finished match whose king has fallen still passes.
		if(king < 0 || static_cast<size_t>(king) >= pieces.size() || pieces[static_cast<size_t>(king)].slot != king
			|| pieces[static_cast<size_t>(king)].side != side
			|| pieces[static_cast<size_t>(king)].type != Match::kingType)
			return "the " + std::string(sideName(side)) + " king's slot " + std::to_string(king)
				+ " holds no " + sideName(side) + " king";
	}

	// A new piece takes the first free slot over: a live one would be
	// written over, and a slot listed twice would be given to two pieces.
	std::vector<bool> listed(pieces.size(), false);
	for(int32_t slot : freeSlots)
	{
		// Both tests after this one index by the slot, so a number out of range has to be turned
		// away first.
		if(slot < 0 || static_cast<size_t>(slot) >= pieces.size())
			return "the free slot " + std::to_string(slot) + " is no record's (there are "
				+ std::to_string(pieces.size()) + ")";
		if(!pieces[static_cast<size_t>(slot)].dead)
			return "the free slot " + std::to_string(slot) + " holds a live piece";
		// A free list of 4, 9, 4 fails at its third entry, when 4 is already marked.
		if(listed[static_cast<size_t>(slot)])
			return "the free slot " + std::to_string(slot) + " is listed twice";
		listed[static_cast<size_t>(slot)] = true;
	}
	return "";
}

bool PieceRecord::operator==(const PieceRecord &other) const
{
	return slot == other.slot && type == other.type && side == other.side && x == other.x && y == other.y
		&& energy == other.energy && dead == other.dead && selected == other.selected && groups == other.groups
		&& destination == other.destination;
}

// The rally rectangle counts even while no rally is set, so two cleared settings that keep
// different rectangles are unequal.
bool SettingsRecord::operator==(const SettingsRecord &other) const
{
	return energyRate == other.energyRate && behaviour == other.behaviour && blockChance == other.blockChance
		&& rallies == other.rallies && rally == other.rally;
}

// The lists compare in order: the same free slots listed differently make unequal states, since
// the next piece would take another slot.
bool MatchState::operator==(const MatchState &other) const
{
	return seed == other.seed && steps == other.steps && result == other.result && money == other.money
		&& lost == other.lost && counted == other.counted && kings == other.kings && random == other.random
		&& settings == other.settings && pieces == other.pieces && freeSlots == other.freeSlots;
}
