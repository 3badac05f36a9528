/*
 * Appends an issue to the caller's report; a null report drops it.
 */
#include "content/ContentReport.h"

void note(ContentReport *report, const std::string &file, int line,
	ContentIssue::Severity severity, const std::string &message)
{
	if(report)
		report->push_back(ContentIssue{file, line, severity, message});
}
