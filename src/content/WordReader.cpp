#include "content/WordReader.h"

#include <cctype>
#include <limits>

WordReader::WordReader(std::istream &in)
	: in(in)
{
}

bool WordReader::word(std::string &out)
{
	if(!next())
		return false;
	out = last;
	return true;
}

bool WordReader::number(int32_t &out)
{
	if(!next())
		return false;
	if(!parseNumber(last, out))
	{
		hasFailed = true;
		return false;
	}
	return true;
}

bool WordReader::parseNumber(const std::string &text, int32_t &out)
{
	size_t i = 0;
	bool negative = false;
	if(i < text.size() && (text[i] == '+' || text[i] == '-'))
		negative = (text[i++] == '-');
	if(i == text.size())
		return false;

	// Accumulate as a negative value so that the most negative 32-bit number
	// fits on the way.
	const int64_t lowest = std::numeric_limits<int32_t>::min();
	const int64_t highest = std::numeric_limits<int32_t>::max();
	int64_t value = 0;
	for( ; i < text.size(); ++i)
	{
		if(!std::isdigit(static_cast<unsigned char>(text[i])))
			return false;
		value = value * 10 - (text[i] - '0');
		if(value < lowest)
			return false;
	}
	if(!negative)
	{
		value = -value;
		if(value > highest)
			return false;
	}
	out = static_cast<int32_t>(value);
	return true;
}

bool WordReader::next()
{
	if(hasFailed)
		return false;

	last.clear();
	int c = in.get();
	while(c != EOF && std::isspace(static_cast<unsigned char>(c)))
	{
		if(c == '\n')
			++currentLine;
		c = in.get();
	}
	wordLine = currentLine;
	if(c == EOF)
	{
		hasFailed = true;
		reachedEnd = true;
		return false;
	}
	while(c != EOF && !std::isspace(static_cast<unsigned char>(c)))
	{
		last.push_back(static_cast<char>(c));
		c = in.get();
	}
	// The separator after the word is consumed; count it if it ends a line.
	if(c == '\n')
		++currentLine;
	return true;
}
