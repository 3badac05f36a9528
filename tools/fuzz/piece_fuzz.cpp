// Any bytes as a piece file: the reader takes what it can read whole, notes
// what it drops and keeps the lines of what it read.

#include "FuzzFolder.h"

#include "content/ChessSet.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string path = FuzzFolder::write("Pieces/piece", data, size);
	ContentReport report;
	std::unique_ptr<PieceType> type = readPieceType("piece", &report, FuzzFolder::path());
	// A type read alone has no place in a chess set yet.
	if(type->index != 0)
		std::abort();
	// The checker points at the fields by their lines: a field is read only
	// after the one before it, never on an earlier line.
	const PieceSource &source = type->source;
	const int lines[] = {source.nameLine, source.energyLine, source.valueLine, source.spriteLine};
	if((source.nameLine > 0) != !type->name.empty())
		std::abort();
	for(size_t i = 1; i < 4; ++i)
		if(lines[i] && (!lines[i - 1] || lines[i] < lines[i - 1]))
			std::abort();
	for(const ContentIssue &issue : report)
		if(issue.file != path || issue.line < 0 || issue.message.empty())
			std::abort();
	return 0;
}
