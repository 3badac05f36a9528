#pragma once

#include "match/MatchObserver.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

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
	// Opens the file, replacing what it held. Gives nothing, after one
	// WARNING entry, when it cannot.
	static std::unique_ptr<ReplayRecorder> toFile(const Match &match, const std::string &path, uint64_t dataDigest);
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
