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
	const NumberText kind = parseNumber(last, out);
	if(kind != NumberText::Number)
	{
		hasFailed = true;
		beyondRange = kind == NumberText::BeyondRange;
		return false;
	}
	return true;
}

std::string WordReader::numberFault() const
{
	if(beyondRange)
		return "\"" + last + "\" is outside the 32-bit range " + std::to_string(std::numeric_limits<int32_t>::min())
			+ " to " + std::to_string(std::numeric_limits<int32_t>::max());
	return "\"" + last + "\" is not a whole number";
}

WordReader::NumberText WordReader::parseNumber(const std::string &text, int32_t &out)
{
	size_t i = 0;
	bool negative = false;
	if(i < text.size() && (text[i] == '+' || text[i] == '-'))
		negative = (text[i++] == '-');
	if(i == text.size())
		return NumberText::NoNumber;

	// Accumulate as a negative value so that the most negative 32-bit number
	// fits on the way. A value past the range stops growing there, and the
	// rest of the word is still checked for digits.
	const int64_t lowest = std::numeric_limits<int32_t>::min();
	const int64_t highest = std::numeric_limits<int32_t>::max();
	int64_t value = 0;
	bool beyond = false;
	for( ; i < text.size(); ++i)
	{
		if(!std::isdigit(static_cast<unsigned char>(text[i])))
			return NumberText::NoNumber;
		value = value * 10 - (text[i] - '0');
		if(value < lowest)
		{
			beyond = true;
			value = lowest;
		}
	}
	if(!negative)
	{
		value = -value;
		beyond = beyond || value > highest;
	}
	if(beyond)
		return NumberText::BeyondRange;
	out = static_cast<int32_t>(value);
	return NumberText::Number;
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
