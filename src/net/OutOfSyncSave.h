#pragma once

#include "board/Piece.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Match;

// What a machine leaves behind when it is found out of sync with the other:
// its pieces as they stood at the step whose hashes differ, for the two to be
// compared. The other machine's hash of a step arrives after this one has
// played on, so the pieces of every step whose hashes are still to be
// compared are kept until they are.
//
// The one place that says what is kept, how it is written and where: the
// live pieces as the CSV of velmor-sim --dump, until matches have a save of
// their own; keep() and write() are all there is to change then.
class OutOfSyncSave {
public:
	// Keeps the match as it stands, under its step.
	void keep(const Match &match);
	// Forgets what was kept of the steps up to that one, which both machines
	// agree on.
	void forgetUpTo(int32_t step);
	// The folder the file goes to, ending in '/' and made when missing;
	// empty for the working folder.
	void writeInto(const std::string &folder) { into = folder; }
	// Writes what was kept of the step to "out-of-sync-step-T-white.csv" (or
	// "-black") in the folder. Gives the file's path, or nothing when no state
	// of that step was kept or the file cannot be written.
	std::string write(int32_t step, Side side) const;
	size_t kept() const { return pieces.size(); }

private:
	std::map<int32_t, std::vector<Piece>> pieces;
	std::string into;
};
