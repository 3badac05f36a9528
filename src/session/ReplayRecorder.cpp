#include "session/ReplayRecorder.h"

#include "foundation/Log.h"
#include "match/Match.h"
#include "match/StateHash.h"
#include "session/ReplayFormat.h"
#include "session/ReplayRecord.h"

#include <fstream>

ReplayRecorder::ReplayRecorder(const Match &match, std::unique_ptr<std::ostream> out, const std::string &name,
	uint64_t dataDigest)
	: match(match), out(std::move(out)), fileName(name)
{
	writeLine(ReplayFormat::head(match.seed(), dataDigest));
	writeHash();
}

std::unique_ptr<ReplayRecorder> ReplayRecorder::toFile(const Match &match, const std::string &path,
	uint64_t dataDigest)
{
	std::unique_ptr<std::ofstream> file(new std::ofstream(path, std::ios::binary | std::ios::trunc));
	if(!file->is_open())
	{
		Log::warning("Cannot write the replay " + path + "; the match is not recorded");
		return nullptr;
	}
	return std::unique_ptr<ReplayRecorder>(new ReplayRecorder(match, std::move(file), path, dataDigest));
}

ReplayRecorder::~ReplayRecorder()
{
	finish();
}

void ReplayRecorder::orderGiven(const Order &order)
{
	// A purchase or behaviour step for a type the data set does not have
	// (a Button named after a renamed type) changes nothing, and a replay
	// names only types it has: it is left out.
	if(match.ignores(order))
		return;
	ReplayRecord record;
	record.kind = ReplayRecord::Kind::Order;
	record.step = match.steps();
	record.order = order;
	write(record);
}

void ReplayRecorder::stepMade()
{
	if(closed)
		return;
	hashIsLast = false;
	if(match.steps() % ReplayFormat::hashInterval == 0)
		writeHash();
	// A fallen king ends the recording: the match makes no more steps.
	if(match.over())
		finish();
}

void ReplayRecorder::finish()
{
	if(closed)
		return;
	writeHash();
	ReplayRecord record;
	record.kind = ReplayRecord::Kind::End;
	record.step = match.steps();
	record.result = match.result();
	write(record);
	closed = true;
}

void ReplayRecorder::writeHash()
{
	if(hashIsLast)
		return;
	ReplayRecord record;
	record.kind = ReplayRecord::Kind::Hash;
	record.step = match.steps();
	record.hash = stateHash(match);
	write(record);
	hashIsLast = true;
}

void ReplayRecorder::write(const ReplayRecord &record)
{
	if(closed)
		return;
	hashIsLast = false;
	writeLine(ReplayFormat::line(record) + "\n");
}

void ReplayRecorder::writeLine(const std::string &line)
{
	if(writeFailed)
		return;
	*out << line;
	out->flush();
	if(!*out)
	{
		writeFailed = true;
		Log::warning("Cannot write the replay " + fileName + "; the match goes on unrecorded");
	}
}
