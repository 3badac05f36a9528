#include "foundation/Log.h"

#include <fstream>
#include <ostream>

namespace {
	// The log's file and the stream that writes to it (or to a buffer a test
	// hands in). Function-level statics, so that any code that logs during
	// static construction finds them already built.
	std::filebuf &file()
	{
		static std::filebuf buffer;
		return buffer;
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

void Log::open(const std::string &fileName)
{
	close();
	if(!file().open(fileName, std::ios::out | std::ios::trunc))
		return;
	attach(file());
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
	if(file().is_open())
		file().close();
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
