/*
 * Checks a replay in stages, the file, its head, then its data digest, and stops at the first that
 * fails; the reader is handed over only once all have passed, so on a fault it stays null.
 */
#include "session/OpenReplay.h"

#include "content/DataDigest.h"
#include "session/ReplayReader.h"

#include <fstream>

int OpenedReplay::status() const
{
	switch(fault)
	{
		case Fault::None:
			return 0;
		case Fault::OtherData:
			return 1;
		case Fault::Unreadable:
		case Fault::NoReplay:
			break;
	}
	return 2;
}

OpenedReplay openReplay(const std::string &path, const std::string &resourcesDir)
{
	OpenedReplay opened;
	std::unique_ptr<std::ifstream> file(new std::ifstream(path, std::ios::binary));
	if(!file->is_open())
	{
		opened.fault = OpenedReplay::Fault::Unreadable;
		return opened;
	}
	std::unique_ptr<ReplayReader> reader(new ReplayReader(std::move(file), path));
	if(!reader->readHead())
	{
		opened.fault = OpenedReplay::Fault::NoReplay;
		opened.problem = reader->problem();
		return opened;
	}
	opened.recordedData = reader->dataDigest();
	opened.hereData = dataDigest(resourcesDir);
	// Both digests are already stored in the result here, so a caller can report the two that
	// differ.
	if(opened.recordedData != opened.hereData)
	{
		opened.fault = OpenedReplay::Fault::OtherData;
		return opened;
	}
	opened.reader = std::move(reader);
	return opened;
}
