/*
 * Opens a data file, reads its leading name and stamps the file's path on each note.
 */
#include "content/DataFile.h"

#include "foundation/Log.h"

DataFile::DataFile(const std::string &path, ContentReport *report, const std::string &whenMissing)
	: filePath(path), report(report), stream(path), opened(stream.is_open()), reader(stream)
{
	if(!opened)
		note(0, ContentIssue::Severity::Error, whenMissing);
}

int DataFile::readName(std::string &name, const char *logLabel, const std::string &whenEmpty)
{
	const bool read = reader.word(name);
	// A file that never opened was already noted by the constructor, so only an opened but empty
	// one is noted here.
	if(!read && opened)
		note(0, ContentIssue::Severity::Error, whenEmpty);
	Log::info(logLabel);
	Log::append(name);
	return read ? reader.line() : 0;
}

void DataFile::note(int line, ContentIssue::Severity severity, const std::string &message) const
{
	::note(report, filePath, line, severity, message);
}
