#pragma once

#include "match/MatchObserver.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class Match;
struct ReplayRecord;

// A ReplayRecorder writes a match as a replay while it is played: the head
// and the hash of the match as built, each order as it is given, the hash
// every 600 steps, and at the end (a king fell, or the recording is
// finished) the last hash and the end record. Orders that change nothing
// because they name no type of the data set are left out. Each line is flushed at once,
// so an order is on disk before the next step.
//
// Recording never stops the game: when the file cannot be written, one
// WARNING entry says so and the recorder falls silent.
class ReplayRecorder : public MatchObserver {
public:
	// Writes to the stream, which the messages call by the name. The match
	// must outlive the recorder.
	ReplayRecorder(const Match &match, std::unique_ptr<std::ostream> out, const std::string &name,
		uint64_t dataDigest);
	// Records a match played before (one loaded from a save) as one
	// recording from its first step: the head, then the records of its
	// history (its session's, every order and hash so far), then on from
	// here as any recording goes.
	ReplayRecorder(const Match &match, std::unique_ptr<std::ostream> out, const std::string &name,
		uint64_t dataDigest, const std::vector<ReplayRecord> &history);
	// Opens the file, replacing what it held, and starts with the history
	// when there is one. Gives nothing, after one WARNING entry, when it
	// cannot.
	static std::unique_ptr<ReplayRecorder> toFile(const Match &match, const std::string &path, uint64_t dataDigest,
		const std::vector<ReplayRecord> *history = nullptr);
	// Finishes the recording.
	virtual ~ReplayRecorder();

	virtual void orderGiven(const Order &order) override;
	virtual void stepMade() override;
	// The closing hash and the end record, once; nothing is written after.
	void finish();

	bool failed() const { return writeFailed; }
	bool finished() const { return closed; }
	const std::string &name() const { return fileName; }

private:
	void write(const ReplayRecord &record);
	void writeLine(const std::string &line);
	void writeHash();

private:
	const Match &match;
	std::unique_ptr<std::ostream> out;
	std::string fileName;
	bool writeFailed = false;
	bool closed = false;
	// Whether the last line written is the hash of the step the match
	// stands at: then a closing hash would say nothing new.
	bool hashIsLast = false;
};
