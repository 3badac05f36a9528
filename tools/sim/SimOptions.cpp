#include "SimOptions.h"

#include "foundation/DecimalNumber.h"

#include <limits>
#include <set>

// Numbers are plain decimal digits only: a sign, a blank or a fraction is a
// typo, and a balancing run with a silently different seed would mislead.
bool SimOptions::parse(const std::vector<std::string> &arguments, std::string &error)
{
	const uint64_t seedLimit = std::numeric_limits<uint32_t>::max();
	// The game counts its steps in a signed 32-bit number.
	const uint64_t stepLimit = std::numeric_limits<int32_t>::max();
	uint64_t matchCount = 1;
	// The options of matches from seeds, which a replay brings itself.
	std::string seedOption;
	// An option given twice is a typo or a script's mistake: taking the last
	// one silently would play another run than the one asked for.
	std::set<std::string> given;
	// Every word after --merge is a file to add up, and nothing else may
	// come with it.
	if(!arguments.empty() && arguments[0] == "--merge")
	{
		mergeFiles.assign(arguments.begin() + 1, arguments.end());
		if(mergeFiles.empty())
		{
			error = "--merge needs at least one file";
			return false;
		}
		return true;
	}
	for(size_t i = 0; i < arguments.size(); ++i)
	{
		const std::string &flag = arguments[i];
		if(flag == "--merge")
		{
			error = "--merge comes first and takes only files";
			return false;
		}
		if(flag == "--help" || flag == "-h")
		{
			helpAsked = true;
			return true;
		}
		if(flag != "--seed" && flag != "--steps" && flag != "--matches" && flag != "--dump" && flag != "--jobs"
			&& flag != "--replay" && flag != "--white" && flag != "--black" && flag != "--data-digest")
		{
			error = "unknown argument \"" + flag + "\"";
			return false;
		}
		if(!given.insert(flag).second)
		{
			error = flag + " is given twice";
			return false;
		}
		if(flag == "--data-digest")
		{
			dataDigestAsked = true;
			continue;
		}
		if(i + 1 == arguments.size())
		{
			error = flag + " needs a value";
			return false;
		}
		const std::string &value = arguments[++i];
		uint64_t number = 0;
		if(flag != "--dump" && flag != "--replay")
			seedOption = flag;
		if(flag == "--replay")
		{
			if(value.empty())
			{
				error = "--replay needs a file name";
				return false;
			}
			replayFile = value;
		}
		else if(flag == "--white" || flag == "--black")
		{
			if(!parseStrength(value, flag == "--white" ? white : black))
			{
				error = flag + " takes none, easy, normal or hard, not \"" + value + "\"";
				return false;
			}
		}
		else if(flag == "--dump")
		{
			if(value.empty())
			{
				error = "--dump needs a file name, or - for standard output";
				return false;
			}
			dumpFile = value;
		}
		else if(flag == "--seed")
		{
			if(!parseDecimal(value, seedLimit, number))
			{
				error = "--seed takes a whole number from 0 to 4294967295, not \"" + value + "\"";
				return false;
			}
			seed = static_cast<uint32_t>(number);
		}
		else if(flag == "--steps")
		{
			if(!parseDecimal(value, stepLimit, number))
			{
				error = "--steps takes a whole number from 0 to 2147483647, not \"" + value + "\"";
				return false;
			}
			steps = static_cast<int32_t>(number);
		}
		else if(flag == "--jobs")
		{
			// More threads than a thousand would only wait on each other.
			if(!parseDecimal(value, 1024, number) || number == 0)
			{
				error = "--jobs takes a whole number from 1 to 1024, not \"" + value + "\"";
				return false;
			}
			jobs = static_cast<uint32_t>(number);
		}
		else
		{
			if(!parseDecimal(value, seedLimit, number) || number == 0)
			{
				error = "--matches takes a whole number from 1 to 4294967295, not \"" + value + "\"";
				return false;
			}
			matchCount = number;
		}
	}
	if(dataDigestAsked && arguments.size() != 1)
	{
		error = "--data-digest takes no other argument";
		return false;
	}
	if(!replayFile.empty() && !seedOption.empty())
	{
		error = "--replay plays the seed and the orders of its file; it cannot be used with " + seedOption;
		return false;
	}
	// Each match has a seed of its own, and seeds are 32-bit.
	if(seed + matchCount - 1 > seedLimit)
	{
		error = "--matches " + std::to_string(matchCount) + " from seed " + std::to_string(seed)
			+ " runs past the last seed, 4294967295";
		return false;
	}
	matches = static_cast<uint32_t>(matchCount);
	if(!dumpFile.empty() && matches != 1)
	{
		error = "--dump shows the pieces of one match; it cannot be used with several matches";
		return false;
	}
	return true;
}

const char *SimOptions::usage()
{
	return
		"usage: velmor-sim [--seed S] [--steps N] [--matches K] [--jobs N] [--dump FILE]\n"
		"                  [--white LEVEL] [--black LEVEL]\n"
		"       velmor-sim --replay FILE [--dump FILE]\n"
		"       velmor-sim --merge FILE...\n"
		"       velmor-sim --data-digest\n"
		"Plays matches without a window on the data set in Resources/ under the\n"
		"working folder, or else on the installed one.\n"
		"  --seed S     seed of the first match, 0 to 4294967295 (default 1)\n"
		"  --steps N    at most N simulation steps a match (default 10000)\n"
		"  --matches K  play K matches with seeds S, S+1, ... (default 1)\n"
		"  --jobs N     play the matches on N threads (default: one a core); the\n"
		"               output is the same, in seed order\n"
		"  --dump FILE  write the live pieces at the end as CSV, - for standard\n"
		"               output (one match only)\n"
		"  --white LEVEL, --black LEVEL\n"
		"               a commander for that side: none (default), easy, normal\n"
		"               or hard\n"
		"  --replay FILE  play a recorded match and check its hashes\n"
		"  --merge FILE...  add up the seed= lines of earlier runs into one\n"
		"               matches= line\n"
		"  --data-digest  print the digest of the data set\n"
		"  -h, --help   print this text\n";
}
