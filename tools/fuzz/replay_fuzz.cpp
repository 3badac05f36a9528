// Any bytes as a replay file, over the shipped chess set: the reader never
// crashes or reads on past a fault, and every record it gives is one the
// writer could have written: steps that never go back, names the chess set
// holds (but in a selection by type), groups from 1 to 9, nothing after the
// end, and the same record again when its own line
// is read back.

#include "FuzzFolder.h"

#include "content/ChessSet.h"
#include "session/ReplayFormat.h"
#include "session/ReplayReader.h"

#include <cstdlib>
#include <memory>
#include <sstream>

namespace {
	std::unique_ptr<ChessSet> chessSet;

	std::unique_ptr<ReplayReader> readerOf(const std::string &text)
	{
		return std::make_unique<ReplayReader>(std::make_unique<std::istringstream>(text), "replay");
	}

	bool sameRecord(const ReplayRecord &a, const ReplayRecord &b)
	{
		return a.kind == b.kind && a.step == b.step && (a.kind != ReplayRecord::Kind::Order || a.order == b.order)
			&& (a.kind != ReplayRecord::Kind::Hash || a.hash == b.hash)
			&& (a.kind != ReplayRecord::Kind::End || a.result == b.result);
	}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	FuzzFolder::copyShipped("Resources/Pieces/pieces");
	for(const char *name : {"pawn", "knight", "bishop", "rook", "queen", "king"})
		FuzzFolder::copyShipped(std::string("Resources/Pieces/") + name);
	chessSet = loadChessSet(nullptr, FuzzFolder::path() + "/Resources");
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	std::unique_ptr<ReplayReader> reader = readerOf(std::string(reinterpret_cast<const char *>(data), size));
	const bool headRead = reader->readHead();
	if(!headRead && !reader->failed())
		std::abort();
	const std::string head = headRead ? ReplayFormat::head(reader->seed(), reader->dataDigest()) : "";

	ReplayRecord record;
	int32_t lastStep = 0;
	int lastLine = 3;
	bool ended = false;
	while(headRead && reader->next(*chessSet, record))
	{
		if(ended || record.step < lastStep || record.line <= lastLine)
			std::abort();
		// A selection by type takes any name: a renamed type's Button still
		// clears the side's selection.
		if(record.kind == ReplayRecord::Kind::Order && record.order.hasType()
			&& record.order.kind != Order::Kind::SelectType)
		{
			bool known = false;
			for(const std::unique_ptr<PieceType> &type : *chessSet)
				known = known || type->name == record.order.typeName;
			if(!known)
				std::abort();
		}
		if(record.kind == ReplayRecord::Kind::Order && record.order.hasGroup()
			&& (record.order.group < Order::firstGroup || record.order.group > Order::lastGroup))
			std::abort();
		// The record's own line, written out and read back, is the record.
		std::unique_ptr<ReplayReader> again = readerOf(head + ReplayFormat::line(record) + "\n");
		ReplayRecord reread;
		if(!again->readHead() || !again->next(*chessSet, reread) || !sameRecord(record, reread))
			std::abort();
		lastStep = record.step;
		lastLine = record.line;
		ended = record.kind == ReplayRecord::Kind::End;
	}

	// A fault is one short line that points into the file.
	const std::string &problem = reader->problem();
	if(reader->failed() && (problem.compare(0, 7, "replay:") != 0 || problem.find('\n') != std::string::npos
		|| problem.size() > 300))
		std::abort();
	// Nothing is read past a fault.
	if(reader->failed() && reader->next(*chessSet, record))
		std::abort();
	return 0;
}
