// Any bytes as the Button list: the reader keeps the whole records before the
// first one it cannot read, and the data checker's Button checks run on them.

#include "FuzzFolder.h"

#include "DataChecker.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string path = FuzzFolder::write("buttons", data, size);
	ContentReport report;
	std::vector<ButtonRecord> buttons = readButtonList(path, &report);
	for(const ButtonRecord &button : buttons)
		if(button.name.empty() || button.line < 1)
			std::abort();
	checkButtons(buttons, path, report);
	for(const ContentIssue &issue : report)
		if(issue.file != path || issue.line < 0 || issue.message.empty())
			std::abort();
	return 0;
}
