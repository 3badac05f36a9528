/*
 * Turns the command line into the game's options, or into one message that says why it cannot. One
 * pass over the words checks each option by itself; the rules between options wait until the pass
 * is done, so the order on the line does not matter to them. The "given" marks link the two,
 * because a value such as seed 0 cannot show whether it was typed.
 */
#include "app/GameOptions.h"

#include "foundation/DecimalNumber.h"

#include <limits>

namespace {
	// A single dash does not count, so in "--seed -5" the -5 is taken as the value. An empty word
	// is no flag either.
	bool isFlag(const std::string &argument)
	{
		return argument.compare(0, 2, "--") == 0;
	}
}

// Stops at the first error and returns false; options read before it stay set.
bool GameOptions::parse(const std::vector<std::string> &arguments, std::string &error)
{
	for(size_t i = 0; i < arguments.size(); ++i)
	{
		const std::string &flag = arguments[i];
		if(flag == "--help" || flag == "-h")
		{
			// Help skips the rules between options: "--replay a --seed 1 --help" gives true. An
			// error earlier on the line still comes first.
			helpAsked = true;
			return true;
		}
		// The bound is tested before the next word is read. An empty word counts as a value, so
		// file names are tested for empty below.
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
				// Stepping over the name keeps the next round from refusing it as an unknown
				// argument. Without a name recordFile is left alone, and record tells that a
				// recording is wanted.
				recordFile = arguments[++i];
				if(recordFile.empty())
				{
					error = "--record takes a file name, or none for a file under replays/";
					return false;
				}
			}
			continue;
		}
		// The host's port may be left out, as the file of --record.
		if(flag == "--host")
		{
			if(hosting)
			{
				error = "--host is given twice";
				return false;
			}
			hosting = true;
			if(hasValue && !address.parse(flag, arguments[++i], false, error))
				return false;
			continue;
		}
		// Tested before the missing value, so a mistyped flag at the end of the line is called
		// unknown.
		if(flag != "--seed" && flag != "--replay" && flag != "--opponent" && flag != "--join" && flag != "--side"
			&& flag != "--load" && flag != "--rejoin-wait" && flag != "--watch")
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
			// A repeat is caught before the number is parsed: "--seed 1 --seed 2" fails with seed
			// still 1. The limit is the largest value the cast below can hold.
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
		else if(flag == "--watch")
		{
			if(watching)
			{
				error = "--watch is given twice";
				return false;
			}
			watching = true;
			// Host, join and watch write to the same address; one is enough because checkNetwork()
			// refuses any two of them together.
			if(!address.parse(flag, value, true, error))
				return false;
		}
		else if(flag == "--join")
		{
			if(joining)
			{
				error = "--join is given twice";
				return false;
			}
			joining = true;
			if(!address.parse(flag, value, true, error))
				return false;
		}
		else if(flag == "--rejoin-wait")
		{
			uint64_t number = 0;
			if(rejoinGiven || !parseDecimal(value, NetProtocol::longestRejoinSeconds, number))
			{
				error = rejoinGiven ? "--rejoin-wait is given twice" : "--rejoin-wait takes a whole number of seconds "
					"from 0 to " + std::to_string(NetProtocol::longestRejoinSeconds) + ", not \"" + value + "\"";
				return false;
			}
			rejoinGiven = true;
			rejoinSeconds = static_cast<int32_t>(number);
		}
		else if(flag == "--side")
		{
			if(sideGiven || (value != "white" && value != "black"))
			{
				error = sideGiven ? "--side is given twice" : "--side takes white or black, not \"" + value + "\"";
				return false;
			}
			sideGiven = true;
			hostSide = value == "white" ? Side::White : Side::Black;
		}
		else
		{
			// Only --load and --replay are left. An empty name is refused because an empty string
			// means "not given" in the later tests. After "--load a", "--load b" is given twice,
			// while an empty second name is told that it needs one.
			std::string &file = flag == "--load" ? loadFile : replayFile;
			if(!file.empty() || value.empty())
			{
				error = flag + (value.empty() ? " needs a file name" : " is given twice");
				return false;
			}
			file = value;
		}
	}
	// Runs before the rules below, so its message wins: "--host --replay r --seed 1" is refused
	// for the replay, not for the seed.
	if(!checkNetwork(error))
		return false;
	// A replay brings its own seed and orders, and records nothing new.
	if(!replayFile.empty() && (seedGiven || record || opponentGiven || !loadFile.empty()))
	{
		// --load needs no test of its own: it is what remains when the other three are not given.
		error = std::string("--replay plays the seed and the orders of its file; it cannot be used with ")
			+ (seedGiven ? "--seed" : record ? "--record" : opponentGiven ? "--opponent" : "--load");
		return false;
	}
	// A save brings its seed, its sides and its opponent; it may be recorded.
	// An opponent given takes the side the player did not command: a match
	// whose other player left goes on against a commander.
	if(!loadFile.empty() && seedGiven)
	{
		error = "--load goes on with the seed, the sides and the opponent of its save; it cannot be used with --seed";
		return false;
	}
	return true;
}

// The other side of a network match is the other player's, and its seed
// the host's.
bool GameOptions::checkNetwork(std::string &error) const
{
	// A watcher plays nothing and writes nothing: the host's match is all
	// it shows.
	if(watching)
	{
		// The first option found is named; null means none. --side and --rejoin-wait are left out
		// because hosting is false once this passes, so the tests below refuse them.
		const char *other = hosting ? "--host" : joining ? "--join" : !loadFile.empty() ? "--load"
			: opponentGiven ? "--opponent" : !replayFile.empty() ? "--replay" : seedGiven ? "--seed"
			: record ? "--record" : nullptr;
		if(other)
		{
			error = std::string(other) + " cannot be used with --watch: a watcher follows the host's match and "
				"plays nothing";
			return false;
		}
	}
	if(hosting && joining)
	{
		error = "--host and --join cannot go together";
		return false;
	}
	// Comes before the early return for a match without network, so --side in a local match is an
	// error and not silently dropped.
	if(sideGiven && !hosting)
	{
		error = "--side is the host's choice: use it with --host";
		return false;
	}
	if(rejoinGiven && !hosting)
	{
		error = "--rejoin-wait is the host's choice: use it with --host";
		return false;
	}
	if(!network())
		return true;
	const std::string flag = hosting ? "--host" : "--join";
	if(opponentGiven || !replayFile.empty())
	{
		error = std::string(opponentGiven ? "--opponent" : "--replay") + " cannot be used with " + flag
			+ ": the other side is the other player's";
		return false;
	}
	// A saved match is the host's to send: the player who joins goes on
	// with it on the side the save's player did not command.
	if(!loadFile.empty() && joining)
	{
		error = "--load cannot be used with --join: the host sends the match";
		return false;
	}
	if(!loadFile.empty() && sideGiven)
	{
		error = "--side cannot be used with --load: the host plays the side the save's player commanded";
		return false;
	}
	// A host may give a seed. With --load as well, that passes here and is refused later in
	// parse().
	if(joining && seedGiven)
	{
		error = "--seed is the host's to choose; it cannot be used with --join";
		return false;
	}
	return true;
}

// The defaults in the text, 36920 and 120, are typed in by hand and have to follow when the values
// behind them change.
const char *GameOptions::usage()
{
	return
		"usage: velmor [--seed S] [--record [FILE]] [--opponent LEVEL]\n"
		"       velmor --load FILE [--opponent LEVEL] [--record [FILE]]\n"
		"       velmor --replay FILE\n"
		"       velmor --host [[ADDRESS:]PORT] [--side white|black] [--seed S]\n"
		"                    [--rejoin-wait SECONDS] [--record [FILE]]\n"
		"       velmor --load FILE --host [[ADDRESS:]PORT] [--rejoin-wait SECONDS]\n"
		"                    [--record [FILE]]\n"
		"       velmor --join HOST[:PORT] [--record [FILE]]\n"
		"       velmor --watch HOST[:PORT]\n"
		"Plays Velmor on the data set in Resources/ under the working folder, or\n"
		"else on the installed one.\n"
		"  --seed S         start the match from seed S, 0 to 4294967295, instead of\n"
		"                   the clock: the match velmor-sim --seed S plays\n"
		"  --record [FILE]  record the match to FILE, or to a file of its own under\n"
		"                   replays/, named by the start time and the seed\n"
		"  --opponent LEVEL a commander for the side you do not command: easy,\n"
		"                   normal or hard\n"
		"  --load FILE      go on with a saved match (F5 saves one); with --opponent,\n"
		"                   against a commander on the side you did not command\n"
		"  --replay FILE    watch a recorded match; + and - change its speed\n"
		"  --host [PORT]    play another player over the network: wait for one on\n"
		"                   the port (default 36920; 0: one the system picks)\n"
		"  --side SIDE      the host's side, white (default) or black\n"
		"                   With --load, the host goes on with the saved match on the\n"
		"                   side its player commanded; the player who joins takes\n"
		"                   the other.\n"
		"  --rejoin-wait SECONDS  when the other player leaves, the host keeps the\n"
		"                   match paused this long for them to join again\n"
		"                   (default 120; 0: not at all)\n"
		"  --join HOST[:PORT]  play the player who hosts a match there; joined\n"
		"                   again after leaving, the match goes on where it stood\n"
		"  --watch HOST[:PORT]  watch the match hosted there, a moment behind its\n"
		"                   players; Tab shows the other side\n"
		"  -h, --help       print this text\n";
}
