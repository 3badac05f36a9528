/*
 * Feeds the live pieces, then both sides' money, into one running hash.
 */
#include "match/StateHash.h"

#include "foundation/Fnv1a.h"
#include "match/Match.h"

uint64_t stateHash(const Match &match)
{
	Fnv1a hash;
	for(const Piece &piece : match.pieces())
	{
		if(piece.dead)
			continue;
		// Hashing the slot makes the same pieces in other slots count as another state.
		hash.addInt32(piece.slot);
		hash.addInt32(piece.type->index);
		hash.addInt32(static_cast<int32_t>(piece.side));
		hash.addInt32(piece.x);
		hash.addInt32(piece.y);
		hash.addInt32(piece.energy);
	}
	hash.addInt32(match.money(Side::White));
	hash.addInt32(match.money(Side::Black));
	return hash.value();
}
