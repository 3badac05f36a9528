#pragma once

#include "match/MatchState.h"
#include "match/MatchStats.h"
#include "session/MatchSession.h"

#include <cstdint>
#include <string>
#include <vector>

// How the player's window stood when a match was saved: the board's zoom
// level and where its top-left corner stood, whether the help picture
// showed, whether the match was paused, and the playing time. A save made
// without a window (velmor-sim, a test) holds the view a match starts with
// and its steps at 60 a second as its playing time.
struct SaveView {
	int32_t zoom = 0;
	float x = 0.f;
	float y = 0.f;
	bool helpShown = true;
	bool paused = false;
	// Milliseconds; below 0: the steps at 60 a second.
	int64_t playingMilliseconds = -1;
};

// The save file's text form, one item a line, words separated by single
// spaces, each line ending with a line break (see docs/file-formats.md for
// the whole layout). Its lines, their order and their numbers are
// SaveFields' table, which the writer here and the reader (SaveReader) both
// walk, so they cannot drift apart.
class SaveFormat {
public:
	static const char *const magic;
	static constexpr int version = 1;
	// The ending of a save's file name, wherever the game writes one.
	static constexpr const char *extension = ".velmor-save";
	// No save the game writes comes near this size: a full board's records
	// and a long match's orders take a few tens of megabytes.
	static constexpr size_t longestFile = 256u << 20;

	// The whole file: the session's match and everything that decides what
	// happens next, its history, the graphs' record the session carries,
	// the state hash and the checksum. The data digest is the data set's the
	// match was loaded from.
	static std::string text(const MatchSession &session, const SaveView &view, uint64_t dataDigest);
	// The same from states taken earlier: the match's, the session's, and
	// the state hash of the match in that state. A network match keeps
	// these as it goes and writes the file only when it is wanted.
	// The graphs' record goes with it when there is one.
	static std::string text(const MatchState &state, const MatchSession::State &hands, uint64_t hash,
		const SaveView &view, uint64_t dataDigest, const std::vector<StatsSample> *record = nullptr);
	// The playing time the view gives for a match of so many steps.
	static int64_t playingMilliseconds(const SaveView &view, int32_t steps);

	static const char *seatWord(MatchSession::Seat seat);
	static bool seatForWord(const std::string &word, MatchSession::Seat &seat);
};
