#pragma once

#include <cstdint>
#include <string>

class MatchSession;

// velmor-sim's saves. Each refused save is told on standard error as
// "FILE: reason" (or "FILE:LINE: reason"), exit 1 for another data set and
// 2 for any other fault, as the game refuses it.

// Saves the session's match to the file; false after a line on standard
// error when it could not be written.
bool saveSession(const MatchSession &session, const std::string &path);

// Goes on from a save for that many more steps (or until a king falls),
// prints the match's line and the summary of one match as a run from a seed
// does, then writes the dump, the record and the save asked for. Gives the
// exit status.
int runLoad(const std::string &path, int32_t steps, const std::string &saveFile, const std::string &dumpFile,
	const std::string &statsFile);

// Plays a save's orders from its seed and prints "save FILE: matches its
// orders at step T" (exit 0) or "save FILE: differs from its orders at step
// T" (exit 1).
int runCheckSave(const std::string &path);
