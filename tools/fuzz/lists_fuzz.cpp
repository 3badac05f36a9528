// Any bytes as both list files, the behaviour list and the chess set list,
// over the shipped behaviour and piece files: one behaviour or type per word,
// whatever the words name.

#include "FuzzFolder.h"

#include "content/Behaviour.h"
#include "content/ChessSet.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	for(const char *name : {"hunter", "soldier", "cautious", "charge", "phalanx"})
		FuzzFolder::copyShipped(std::string("Resources/AI/") + name);
	for(const char *name : {"pawn", "knight", "bishop", "rook", "queen", "king"})
		FuzzFolder::copyShipped(std::string("Resources/Pieces/") + name);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	// A word with ".." could name any file of the machine, a device that never
	// ends among them: the words stay inside the folder.
	for(size_t i = 0; i + 1 < size; ++i)
		if(data[i] == '.' && data[i + 1] == '.')
			return -1;

	const std::string resources = FuzzFolder::path() + "/Resources";
	FuzzFolder::write("Resources/AI/behaviours", data, size);
	FuzzFolder::write("Resources/Pieces/pieces", data, size);
	ContentReport report;
	std::unique_ptr<BehaviourList> behaviours = loadBehaviours(&report, resources);
	std::unique_ptr<ChessSet> chessSet = loadChessSet(&report, resources);

	size_t words = 0;
	bool inWord = false;
	for(size_t i = 0; i < size; ++i)
	{
		bool blank = std::strchr(" \t\n\v\f\r", data[i]) && data[i] != 0;
		words += !blank && !inWord;
		inWord = !blank;
	}
	if(behaviours->size() != words || chessSet->size() != words)
		std::abort();
	return 0;
}
