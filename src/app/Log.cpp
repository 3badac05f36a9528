/*
 * Keeps one log stream for the whole program and flushes it after each write, so entries already
 * written outlast a crash of the game. Entries open with a newline instead of ending with one, so
 * append carries on the last entry's line. While no file is open, text is dropped.
 */
#include "app/Log.h"

#include <fstream>

namespace {
	// A function-level static, so that any code that logs during static
	// construction finds the stream already built.
	std::ofstream &stream()
	{
		static std::ofstream file;
		return file;
	}

	void write(const char *prefix, const std::string &text)
	{
		std::ofstream &out = stream();
		if(!out.is_open())
			return;
		out << prefix << text;
		out.flush();
	}
}

void Log::open(const std::string &fileName)
{
	std::ofstream &out = stream();
	if(out.is_open())
		out.close();
	// Clears error flags that a failed write or open left behind.
	out.clear();
	out.open(fileName, std::ios::out | std::ios::trunc);
	if(!out.is_open())
		return;
	out << "Beginning log";
	out.flush();
}

void Log::close()
{
	std::ofstream &out = stream();
	if(out.is_open())
		out.close();
}

bool Log::isOpen()
{
	return stream().is_open();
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
