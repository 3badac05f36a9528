#pragma once

#include <ostream>
#include <vector>

class Match;
struct Piece;

// The live pieces of a match as CSV, in slot order:
// slot,type,side,x,y,energy
void writeLivePieces(const Match &match, std::ostream &out);
// The same of pieces kept from a match, in the pool's slot order; their types
// must still be the match's.
void writeLivePieces(const std::vector<Piece> &pieces, std::ostream &out);
