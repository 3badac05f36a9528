/*
 * Passes each hand edit straight to the match's own members, checking nothing here; draws taken
 * through the generator shift the match's later ones.
 */
#include "match/MatchSetup.h"

#include "match/Match.h"

int32_t MatchSetup::placePiece(const PieceType &type, Side side, int32_t x, int32_t y)
{
	return match.pool.place(*match.grid, &type, side, x, y, match.random);
}

void MatchSetup::removePiece(int32_t slot)
{
	match.pool.remove(*match.grid, slot);
}

// Writing through the reference changes the record alone; the board is not told.
Piece &MatchSetup::editPiece(int32_t slot)
{
	return match.pool.record(slot);
}

TypeSettings &MatchSetup::editSettings(Side side, const PieceType &type)
{
	return match.sideSettings.of(side, type);
}

void MatchSetup::setMoney(Side side, int32_t amount)
{
	match.purse[static_cast<size_t>(side)] = amount;
}

Random &MatchSetup::generator()
{
	return match.random;
}
