#pragma once

#include <ostream>

class Match;

// The live pieces of a match as CSV, in slot order:
// slot,type,side,x,y,energy
void writeLivePieces(const Match &match, std::ostream &out);
