// Any bytes as a save over the shipped data set, read as they come and again
// with their checksum line made right, so that the fuzzer reaches past the
// checksum into every line after it: the reader never crashes, a refusal is
// one short line that names the file, and a save it takes is one the writer
// writes again, the same way each time, whose match plays on.

#include "FuzzFolder.h"

#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "match/Match.h"
#include "session/MatchSession.h"
#include "session/SaveFile.h"
#include "session/SaveFormat.h"

#include <cstdlib>
#include <string>

namespace {
	std::string resources;
	uint64_t digest = 0;

	// The text with its last line, when it is a checksum line, made right,
	// or one added.
	std::string sealed(std::string text)
	{
		const size_t last = text.rfind("\nchecksum ");
		if(last != std::string::npos && text.find('\n', last + 1) + 1 >= text.size())
			text.erase(last + 1);
		Fnv1a checksum;
		checksum.addBytes(text.data(), text.size());
		return text + "checksum " + Fnv1a::hex(checksum.value()) + "\n";
	}

	void read(const std::string &text)
	{
		LoadedSave loaded = loadSaveText(text, "save", resources);
		if(!loaded.session)
		{
			// A fault is one short line that names the file.
			const std::string &problem = loaded.problem;
			if(problem.compare(0, 5, "save:") != 0 || problem.find('\n') != std::string::npos || problem.size() > 400
				|| loaded.status() == 0)
				std::abort();
			return;
		}
		// Written again and read back, it is the same save.
		const std::string again = SaveFormat::text(*loaded.session, loaded.view, digest);
		LoadedSave reloaded = loadSaveText(again, "save", resources);
		if(!reloaded.session || SaveFormat::text(*reloaded.session, reloaded.view, digest) != again
			|| reloaded.session->match().state() != loaded.session->match().state())
			std::abort();
		// Its match plays on, its commanders and orders due included.
		for(int i = 0; i < 40 && loaded.session->running(); ++i)
			loaded.session->advance();
	}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	FuzzFolder::copyShipped("Resources/AI/behaviours");
	for(const char *name : {"hunter", "soldier", "cautious", "charge", "phalanx"})
		FuzzFolder::copyShipped(std::string("Resources/AI/") + name);
	FuzzFolder::copyShipped("Resources/Pieces/pieces");
	for(const char *name : {"pawn", "knight", "bishop", "rook", "queen", "king"})
		FuzzFolder::copyShipped(std::string("Resources/Pieces/") + name);
	resources = FuzzFolder::path() + "/Resources";
	digest = dataDigest(resources);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string text(reinterpret_cast<const char *>(data), size);
	read(text);
	read(sealed(text));
	return 0;
}
