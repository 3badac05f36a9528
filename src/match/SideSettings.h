#pragma once

#include "board/Piece.h"
#include "content/Behaviour.h"
#include "content/ChessSet.h"

#include <array>
#include <cstdint>
#include <vector>

// What one side has bought or picked for one piece type.
struct TypeSettings {
	// Energy a piece gains each step.
	int32_t energyRate = 0;
	// Not owned; null when the behaviour list is too short to give one.
	const Behaviour *behaviour = nullptr;
	// Percent chance that a capture of such a piece fails.
	int32_t blockChance = 0;
	// Where pieces of the type arrive sent to, once the side set a rally
	// rectangle for it; without one they arrive sent nowhere, as ever.
	bool rallies = false;
	CellRect rally = CellRect();
};

// SideSettings holds, for each side and each piece type, the rate, behaviour
// and block chance its pieces use, so a purchase reaches every piece of that
// type and side at once. Every type starts at its file's rate, the second
// behaviour of the list (not the first) and no block chance.
class SideSettings {
public:
	SideSettings(const ChessSet &chessSet, const BehaviourList &behaviours);

	TypeSettings &of(Side side, const PieceType &type)
	{
		return sides[static_cast<size_t>(side)][static_cast<size_t>(type.index)];
	}
	const TypeSettings &of(Side side, const PieceType &type) const
	{
		return sides[static_cast<size_t>(side)][static_cast<size_t>(type.index)];
	}
	const TypeSettings &of(const Piece &piece) const { return of(piece.side, *piece.type); }

private:
	std::array<std::vector<TypeSettings>, 2> sides;
};
