#pragma once

#include "board/Piece.h"
#include "match/MatchState.h"
#include "session/MatchSession.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// What a machine leaves behind when it is found out of sync with the other: a
// save of its session as it stood at the step whose hashes differ, for the
// two to be compared (velmor-sim --dump, or loaded and looked at). The other
// machine's hash of a step arrives after this one has played on, so the
// states of every step whose hashes are still to be compared are kept until
// they are.
//
// Kept is what the save is written from, not the save's text: the match's
// state, the session's without its history, and the history's length, since
// the history only grows and is taken from the session when the file is
// written. A save's text of a crowded board every second would cost the
// network match more than its frame allows; the file is written only when
// the hashes differ.
class OutOfSyncSave {
public:
	// Keeps the session as it stands, just after its match made its step
	// and before the orders of that step: the state whose hash is hash.
	void keep(const MatchSession &session, uint64_t hash);
	// Forgets what was kept of the steps up to that one, which both machines
	// agree on.
	void forgetUpTo(int32_t step);
	// The folder the file goes to, ending in '/' and made when missing
	// (empty for the working folder), and the digest of the data set the
	// match was loaded from (0: the one under Resources/).
	void writeInto(const std::string &folder, uint64_t dataDigest = 0)
	{
		into = folder;
		digest = dataDigest;
	}
	// Writes the save of the step to "out-of-sync-step-T-white.velmor-save"
	// (or "-black") in the folder, or "...-white-2.velmor-save", "-3" ...
	// when the name is taken, its history taken from the session it was
	// kept from. Gives the file's path, or nothing when no state of that
	// step was kept or the file cannot be written.
	std::string write(int32_t step, Side side, const MatchSession &session) const;
	// The same for a watcher, to "out-of-sync-step-T-watcher.velmor-save":
	// a watcher may share a folder of saves with a player of the match, whose
	// own save of the step it must not take the place of.
	std::string writeForWatcher(int32_t step, const MatchSession &session) const;
	size_t kept() const { return states.size(); }

private:
	std::string writeNamed(int32_t step, const std::string &whose, const MatchSession &session) const;

private:
	struct Kept {
		MatchState match;
		MatchSession::State session;
		size_t history = 0;
		uint64_t hash = 0;
	};

	std::map<int32_t, Kept> states;
	std::string into;
	uint64_t digest = 0;
};
