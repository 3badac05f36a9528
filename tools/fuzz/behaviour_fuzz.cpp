// Any bytes as a behaviour file: the reader takes what it can read whole, and
// every factor it keeps is one of the five kinds.

#include "FuzzFolder.h"

#include "content/Behaviour.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string path = FuzzFolder::write("behaviour", data, size);
	ContentReport report;
	std::unique_ptr<Behaviour> behaviour = readBehaviour(path, &report);
	for(const BehaviourFactor &factor : behaviour->factors)
		if(static_cast<int32_t>(factor.kind) < 0 || static_cast<int32_t>(factor.kind) > 4)
			std::abort();
	for(const ContentIssue &issue : report)
		if(issue.file != path || issue.line < 0 || issue.message.empty())
			std::abort();
	return 0;
}
