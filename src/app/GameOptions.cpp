#include "app/GameOptions.h"

#include "foundation/DecimalNumber.h"

#include <limits>

namespace {
	bool isFlag(const std::string &argument)
	{
		return argument.compare(0, 2, "--") == 0;
	}
}

bool GameOptions::parse(const std::vector<std::string> &arguments, std::string &error)
{
	for(size_t i = 0; i < arguments.size(); ++i)
	{
		const std::string &flag = arguments[i];
		if(flag == "--help" || flag == "-h")
		{
			helpAsked = true;
			return true;
		}
		const bool hasValue = i + 1 < arguments.size() && !isFlag(arguments[i + 1]);
		if(flag == "--record")
		{
			if(record)
			{
				error = "--record is given twice";
				return false;
			}
			record = true;
			// The file is optional: a word after the flag that is no flag.
			if(hasValue)
			{
				recordFile = arguments[++i];
				if(recordFile.empty())
				{
					error = "--record takes a file name, or none for a file under replays/";
					return false;
				}
			}
			continue;
		}
		if(flag != "--seed" && flag != "--replay" && flag != "--opponent")
		{
			error = "unknown argument \"" + flag + "\"";
			return false;
		}
		if(!hasValue)
		{
			error = flag + " needs a value";
			return false;
		}
		const std::string &value = arguments[++i];
		if(flag == "--seed")
		{
			uint64_t number = 0;
			if(seedGiven || !parseDecimal(value, std::numeric_limits<uint32_t>::max(), number))
			{
				error = seedGiven ? "--seed is given twice"
					: "--seed takes a whole number from 0 to 4294967295, not \"" + value + "\"";
				return false;
			}
			seedGiven = true;
			seed = static_cast<uint32_t>(number);
		}
		else if(flag == "--opponent")
		{
			// None is what no option gives; the option names a commander.
			if(opponentGiven || !parseStrength(value, opponent) || opponent == Strength::None)
			{
				error = opponentGiven ? "--opponent is given twice"
					: "--opponent takes easy, normal or hard, not \"" + value + "\"";
				return false;
			}
			opponentGiven = true;
		}
		else
		{
			if(!replayFile.empty() || value.empty())
			{
				error = value.empty() ? "--replay needs a file name" : "--replay is given twice";
				return false;
			}
			replayFile = value;
		}
	}
	// A replay brings its own seed and orders, and records nothing new.
	if(!replayFile.empty() && (seedGiven || record || opponentGiven))
	{
		error = std::string("--replay plays the seed and the orders of its file; it cannot be used with ")
			+ (seedGiven ? "--seed" : record ? "--record" : "--opponent");
		return false;
	}
	return true;
}

const char *GameOptions::usage()
{
	return
		"usage: velmor [--seed S] [--record [FILE]] [--opponent LEVEL]\n"
		"       velmor --replay FILE\n"
		"Plays Velmor on the data set in Resources/ under the working folder, or\n"
		"else on the installed one.\n"
		"  --seed S         start the match from seed S, 0 to 4294967295, instead of\n"
		"                   the clock: the match velmor-sim --seed S plays\n"
		"  --record [FILE]  record the match to FILE, or to a file of its own under\n"
		"                   replays/, named by the start time and the seed\n"
		"  --opponent LEVEL a commander for the side you do not command: easy,\n"
		"                   normal or hard\n"
		"  --replay FILE    watch a recorded match; + and - change its speed\n"
		"  -h, --help       print this text\n";
}
