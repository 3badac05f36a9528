#pragma once

#include "commander/Strength.h"

#include <cstdint>

class Match;
class MatchObserver;

// Plays a match as the game plays it, up to that many steps or until a king
// falls: after each step the commanders look, White's first, and their
// orders go to the match. The observer, when there is one, hears each step
// just after it is made and each order just before it is applied, as in the
// game.
void playMatch(Match &match, Strength white, Strength black, int32_t steps, MatchObserver *observer = nullptr);
