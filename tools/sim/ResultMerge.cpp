#include "ResultMerge.h"

#include "foundation/DecimalNumber.h"

#include <istream>
#include <limits>

namespace {
	// Reads the number after "key=" that starts word, up to the next blank.
	bool readField(const std::string &line, size_t &at, const std::string &key, uint64_t limit, uint64_t &number)
	{
		if(line.compare(at, key.size() + 1, key + "=") != 0)
			return false;
		at += key.size() + 1;
		size_t end = line.find(' ', at);
		if(end == std::string::npos)
			return false;
		bool read = parseDecimal(line.substr(at, end - at), limit, number);
		at = end + 1;
		return read;
	}
}

bool ResultMerge::Tally::count(const std::string &result)
{
	if(result == "WHITE WINS!")
		++whiteWins;
	else if(result == "BLACK WINS!")
		++blackWins;
	else if(result == "DRAW!")
		++draws;
	else if(result == "running")
		++unfinished;
	else
		return false;
	++matches;
	return true;
}

bool ResultMerge::add(std::istream &in, const std::string &name)
{
	const uint64_t seedLimit = std::numeric_limits<uint32_t>::max();
	const uint64_t countLimit = std::numeric_limits<int32_t>::max();
	std::string line;
	int lineNumber = 0;
	int matchLines = 0;
	// The seed= lines since the last matches= line, which a whole run
	// closes with: a run cut short between two lines lacks it.
	Tally open;
	while(std::getline(in, line))
	{
		++lineNumber;
		// A matches= line with no seed= line before it closes nothing (the
		// output of a merge): passed over like any other line.
		if(line.compare(0, 8, "matches=") == 0 && open.matches)
		{
			if(line != summaryOf(open, open.matches))
			{
				reason = name + ":" + std::to_string(lineNumber) + ": \"" + line + "\" does not sum up the "
					+ std::to_string(open.matches) + " seed= lines before it";
				return false;
			}
			open = Tally();
			continue;
		}
		if(line.compare(0, 5, "seed=") != 0)
			continue;
		const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
		// seed=S step=T white=W black=B result=R, R the rest of the line.
		size_t at = 0;
		uint64_t seed = 0, number = 0;
		if(!readField(line, at, "seed", seedLimit, seed) || !readField(line, at, "step", countLimit, number)
			|| !readField(line, at, "white", countLimit, number) || !readField(line, at, "black", countLimit, number)
			|| line.compare(at, 7, "result=") != 0)
		{
			reason = where + "not a match line: \"" + line + "\"";
			return false;
		}
		if(!seeds.insert(static_cast<uint32_t>(seed)).second)
		{
			reason = where + "seed " + std::to_string(seed) + " is counted twice";
			return false;
		}
		const std::string result = line.substr(at + 7);
		if(!open.count(result) || !total.count(result))
		{
			reason = where + "unknown result \"" + result + "\"";
			return false;
		}
		++matchLines;
	}
	if(in.bad())
	{
		reason = name + ": cannot be read";
		return false;
	}
	if(!matchLines)
	{
		reason = name + ": holds no seed= line";
		return false;
	}
	if(open.matches)
	{
		reason = name + ": ends after " + std::to_string(open.matches) + " seed= lines without the matches= line "
			"that closes a run: the run was cut short";
		return false;
	}
	return true;
}

std::string ResultMerge::summary() const
{
	return summaryOf(total, static_cast<uint64_t>(seeds.size()));
}

std::string ResultMerge::summaryOf(const Tally &tally, uint64_t matches)
{
	return "matches=" + std::to_string(matches) + " white_wins=" + std::to_string(tally.whiteWins)
		+ " black_wins=" + std::to_string(tally.blackWins) + " draws=" + std::to_string(tally.draws)
		+ " unfinished=" + std::to_string(tally.unfinished);
}
