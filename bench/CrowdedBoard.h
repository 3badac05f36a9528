#pragma once

class Match;

// Spreads pieces of the five spawning types over both halves of the board,
// each side on its own half, until the board holds count live pieces, as a
// long match fills it: the state the heaviest saves and rejoins carry. The
// places are drawn from a generator of its own, the same every run.
void crowdBoard(Match &match, int count);
