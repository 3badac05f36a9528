// Any bytes as a piece file: the reader takes what it can read whole and
// notes what it drops.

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
	for(const ContentIssue &issue : report)
		if(issue.file != path || issue.line < 0 || issue.message.empty())
			std::abort();
	return 0;
}
