#pragma once

#include "commander/Strength.h"

#include <cstdint>

class MatchObserver;
class MatchSession;
class MatchStats;

// Plays a session's match as velmor-sim plays it, up to that many steps or
// until a king falls, with a commander of each strength on its side (None:
// nobody). The record, when there is one, listens to the session and takes
// its last sample where the run stops.
void playMatch(MatchSession &session, Strength white, Strength black, int32_t steps, MatchStats *record = nullptr);
