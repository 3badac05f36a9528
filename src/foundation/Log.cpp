#include "foundation/Log.h"

#include <cerrno>
#include <fstream>
#include <ostream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
	// The log's file and the stream that writes to it (or to a buffer a test
	// hands in). Function-level statics, so that any code that logs during
	// static construction finds them already built.
	std::filebuf &file()
	{
		static std::filebuf buffer;
		return buffer;
	}

	// The file's own name when the log went beside the one asked for, as
	// another game held that; empty otherwise.
	std::string &takenAside()
	{
		static std::string name;
		return name;
	}

	// The descriptor that holds the open log's lock; -1 for none.
	int &lockHolder()
	{
		static int descriptor = -1;
		return descriptor;
	}

	std::ostream &stream()
	{
		static std::ostream out(nullptr);
		return out;
	}

	void write(const char *prefix, const std::string &text)
	{
		std::ostream &out = stream();
		if(!out.rdbuf())
			return;
		// Each entry is tried afresh: a write that failed once (a full disk)
		// must not silence the entries that come after space is back.
		out.clear();
		out << prefix << text;
		out.flush();
	}
}

std::string Log::open(const std::string &fileName)
{
	close();
	for(int32_t n = 1; n <= mostFiles; ++n)
	{
		const std::string path = numbered(fileName, n);
		// Opened without emptying it: a file another game writes is left
		// whole.
		const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
		if(descriptor < 0)
			return std::string();
		// Held by a game that runs: on to the next name. A file system that
		// keeps no locks at all leaves the log as it always was.
		if(flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
		{
			::close(descriptor);
			continue;
		}
		// Ours from now on: what an earlier run left is replaced.
		if(ftruncate(descriptor, 0) != 0 || !file().open(path, std::ios::out | std::ios::app))
		{
			::close(descriptor);
			return std::string();
		}
		lockHolder() = descriptor;
		if(n > 1)
			takenAside() = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
		attach(file());
		return path;
	}
	return std::string();
}

std::string Log::nameFor(const std::string &usual)
{
	return takenAside().empty() ? usual : takenAside();
}

std::string Log::numbered(const std::string &fileName, int32_t n)
{
	if(n <= 1)
		return fileName;
	// The number goes before the extension, so the file still reads as a
	// log; a name without one (or a hidden file's leading dot) takes it at
	// the end.
	const size_t folderEnd = fileName.rfind('/');
	const size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
	size_t dot = fileName.rfind('.');
	if(dot == std::string::npos || dot <= nameStart)
		dot = fileName.size();
	return fileName.substr(0, dot) + "-" + std::to_string(n) + fileName.substr(dot);
}

void Log::attach(std::streambuf &buffer)
{
	std::ostream &out = stream();
	out.rdbuf(&buffer);
	out.clear();
	out << "Beginning log";
	out.flush();
}

void Log::close()
{
	stream().rdbuf(nullptr);
	takenAside().clear();
	if(file().is_open())
		file().close();
	if(lockHolder() >= 0)
	{
		::close(lockHolder());
		lockHolder() = -1;
	}
}

bool Log::isOpen()
{
	return stream().rdbuf() != nullptr;
}

void Log::info(const std::string &message)
{
	write("\nINFO:    ", message);
}

void Log::warning(const std::string &message)
{
	write("\nWARNING: ", message);
}

void Log::error(const std::string &message)
{
	write("\nERROR:   ", message);
}

void Log::append(const std::string &value)
{
	write("", value);
}

void Log::append(const char *value)
{
	write("", value);
}

void Log::append(int32_t value)
{
	write("", std::to_string(value));
}
