/*
 * Turns the command line into the fields of a SimOptions, or into one line saying why it cannot be
 * used. parse walks the words once, storing values and collecting the name of each option in a
 * set. The rules between options are checked only after that walk, by checkNetwork,
 * checkTournament and checkSaves, so the order of the options does not matter to them. They ask
 * the set rather than the fields, since a field at its default does not tell whether its option
 * was given. After a false return the fields may be half filled and only the error counts.
 */
#include "SimOptions.h"

#include "foundation/DecimalNumber.h"
#include "net/NetProtocol.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

// Numbers are plain decimal digits only: a sign, a blank or a fraction is a
// typo, and a balancing run with a silently different seed would mislead.
bool SimOptions::parse(const std::vector<std::string> &arguments, std::string &error)
{
	const uint64_t seedLimit = std::numeric_limits<uint32_t>::max();
	// The game counts its steps in a signed 32-bit number.
	const uint64_t stepLimit = std::numeric_limits<int32_t>::max();
	// Kept in 64 bits so that seed + matchCount - 1 below cannot wrap: seed 4294967290 with 6
	// matches ends on 4294967295 and passes, with 7 it is refused.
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
		// Words that look like options are taken as file names too: "--merge a.txt --jobs" names
		// two files.
		mergeFiles.assign(arguments.begin() + 1, arguments.end());
		if(mergeFiles.empty())
		{
			error = "--merge needs at least one file";
			return false;
		}
		// Returns past the checks at the end, which concern options that cannot be given here.
		return true;
	}
	for(size_t i = 0; i < arguments.size(); ++i)
	{
		// A reference to the word itself, so it still names the option after i has moved on to its
		// values.
		const std::string &flag = arguments[i];
		if(flag == "--merge")
		{
			error = "--merge comes first and takes only files";
			return false;
		}
		// Ends the parsing at once: words after --help are not looked at, while a mistake before
		// it has already been refused.
		if(flag == "--help" || flag == "-h")
		{
			helpAsked = true;
			return true;
		}
		// A new option has to be added to this list and also get a branch of its own below,
		// because the last else takes whatever is left for --matches. Testing the name before the
		// value means that an unknown last word is called unknown, not short of a value.
		if(flag != "--seed" && flag != "--steps" && flag != "--matches" && flag != "--dump" && flag != "--jobs"
			&& flag != "--replay" && flag != "--white" && flag != "--black" && flag != "--data-digest"
			&& flag != "--stats" && flag != "--tournament" && flag != "--pairs" && flag != "--sprt"
			&& flag != "--host" && flag != "--join" && flag != "--speed" && flag != "--record" && flag != "--save"
			&& flag != "--load" && flag != "--check-save" && flag != "--rejoin-wait" && flag != "--watch")
		{
			error = "unknown argument \"" + flag + "\"";
			return false;
		}
		// insert gives false in its second member when the name is already in the set. Values
		// never enter the set, so its size is the number of different options given.
		if(!given.insert(flag).second)
		{
			error = flag + " is given twice";
			return false;
		}
		// Takes no value, so it has to leave the loop body before the next word is claimed as one.
		if(flag == "--data-digest")
		{
			dataDigestAsked = true;
			continue;
		}
		// parseTournament moves i to the last word it took, and the loop's own ++i then steps to
		// the next option.
		if(flag == "--tournament" || flag == "--sprt")
		{
			if(!parseTournament(arguments, i, error))
				return false;
			seedOption = flag;
			continue;
		}
		// The host's port may be left out: the next word is the port only
		// when it is no option.
		if(flag == "--host")
		{
			// In "--host 4000 --white easy" the word 4000 goes to address.parse; in "--host
			// --white easy" i stays where it is and address keeps its defaults. The ++i sits
			// behind both tests, so it happens only when the word is taken.
			hosting = true;
			if(i + 1 < arguments.size() && arguments[i + 1].compare(0, 2, "--") != 0
				&& !address.parse(flag, arguments[++i], false, error))
				return false;
			continue;
		}
		if(i + 1 == arguments.size())
		{
			error = flag + " needs a value";
			return false;
		}
		// The next word is the value whatever it looks like: "--seed --steps" fails as a bad
		// number, not as a missing value.
		const std::string &value = arguments[++i];
		uint64_t number = 0;
		// Remembers the latest option that a replay cannot go with, for the message further down.
		// It is a list of exceptions: an option missing from it, such as --jobs or --steps, is
		// refused beside --replay.
		if(flag != "--dump" && flag != "--replay" && flag != "--stats" && flag != "--join" && flag != "--record"
			&& flag != "--save" && flag != "--load" && flag != "--check-save" && flag != "--watch")
			seedOption = flag;
		if(flag == "--save" || flag == "--load" || flag == "--check-save")
		{
			// An empty field stands for an option that was not given, so an empty name has to be
			// refused here or the option would silently do nothing.
			if(value.empty())
			{
				error = flag + " needs a file name";
				return false;
			}
			(flag == "--save" ? saveFile : flag == "--load" ? loadFile : checkSaveFile) = value;
		}
		else if(flag == "--replay")
		{
			if(value.empty())
			{
				error = "--replay needs a file name";
				return false;
			}
			replayFile = value;
		}
		else if(flag == "--watch")
		{
			watching = true;
			if(!address.parse(flag, value, true, error))
				return false;
		}
		else if(flag == "--join")
		{
			joining = true;
			if(!address.parse(flag, value, true, error))
				return false;
		}
		else if(flag == "--record")
		{
			if(value.empty())
			{
				error = "--record needs a file name";
				return false;
			}
			recordFile = value;
		}
		else if(flag == "--speed")
		{
			// The top speed is the ratio of the two rates, computed again for the message so that
			// both follow NetProtocol. Zero passes parseDecimal and needs a test of its own.
			if(!parseDecimal(value, NetProtocol::fastestRate / NetProtocol::playingRate, number) || number == 0)
			{
				error = "--speed takes a whole number from 1 to "
					+ std::to_string(NetProtocol::fastestRate / NetProtocol::playingRate) + ", not \"" + value + "\"";
				return false;
			}
			speed = static_cast<int32_t>(number);
		}
		else if(flag == "--rejoin-wait")
		{
			// Unlike --speed, 0 is allowed here: it means no waiting.
			if(!parseDecimal(value, uint64_t(NetProtocol::longestRejoinSeconds), number))
			{
				error = "--rejoin-wait takes a whole number of seconds from 0 to " + std::to_string(uint64_t(NetProtocol::longestRejoinSeconds))
					+ ", not \"" + value + "\"";
				return false;
			}
			rejoinSeconds = static_cast<int32_t>(number);
		}
		else if(flag == "--white" || flag == "--black")
		{
			// With both options the later one decides seatSide. A network seat cannot get that
			// far, as checkNetwork wants exactly one of them.
			seatSide = flag == "--white" ? Side::White : Side::Black;
			if(!parseStrength(value, flag == "--white" ? white : black))
			{
				error = flag + " takes none, easy, normal or hard, not \"" + value + "\"";
				return false;
			}
		}
		else if(flag == "--dump" || flag == "--stats")
		{
			if(value.empty())
			{
				error = flag + " needs a file name, or - for standard output";
				return false;
			}
			(flag == "--dump" ? dumpFile : statsFile) = value;
		}
		else if(flag == "--pairs")
		{
			// Zero is refused so that seed + pairs - 1 in checkTournament is the last seed played
			// and never falls below the first.
			if(!parseDecimal(value, seedLimit, number) || number == 0)
			{
				error = "--pairs takes a whole number from 1 to 4294967295, not \"" + value + "\"";
				return false;
			}
			pairs = static_cast<uint32_t>(number);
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
			// Only --matches is left at this point, the name having been checked against the list
			// above.
			if(!parseDecimal(value, seedLimit, number) || number == 0)
			{
				error = "--matches takes a whole number from 1 to 4294967295, not \"" + value + "\"";
				return false;
			}
			matchCount = number;
		}
	}
	// Asked before the other checks, so a clash with --host, --join or --watch is told in terms of
	// the network seat: "--host --tournament easy hard" gets checkNetwork's message, not the one
	// about --pairs.
	if(!checkNetwork(given, error))
		return false;
	// Counts words, not options, so anything beside --data-digest is refused.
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
	if(!checkTournament(given, error) || !checkSaves(given, error))
		return false;
	// Each match has a seed of its own, and seeds are 32-bit.
	if(seed + matchCount - 1 > seedLimit)
	{
		error = "--matches " + std::to_string(matchCount) + " from seed " + std::to_string(seed)
			+ " runs past the last seed, 4294967295";
		return false;
	}
	// The cast loses nothing, as --matches was read with seedLimit as its limit.
	matches = static_cast<uint32_t>(matchCount);
	if(!dumpFile.empty() && matches != 1)
	{
		error = "--dump shows the pieces of one match; it cannot be used with several matches";
		return false;
	}
	if(!statsFile.empty() && matches != 1)
	{
		error = "--stats tells one match; it cannot be used with several matches";
		return false;
	}
	// Both would go to the same place, one table after or over the other.
	if(!statsFile.empty() && statsFile == dumpFile)
	{
		error = "--stats and --dump both write \"" + statsFile + "\"";
		return false;
	}
	// make_pair turns both literals into const char *, which gives the two pairs one type, as a
	// braced list needs. A table that was not asked for has an empty name and cannot equal a
	// saveFile that is not empty.
	for(const auto &table : {std::make_pair("--dump", dumpFile), std::make_pair("--stats", statsFile)})
		if(!saveFile.empty() && saveFile == table.second)
		{
			error = std::string("--save and ") + table.first + " both write \"" + saveFile + "\"";
			return false;
		}
	if(!saveFile.empty() && matches != 1)
	{
		error = "--save keeps one match; it cannot be used with several matches";
		return false;
	}
	return true;
}

// Refuses what cannot go with a save. It reads both the file fields and the set of given options,
// so parse has to call it after the last word.
bool SimOptions::checkSaves(const std::set<std::string> &given, std::string &error) const
{
	// The set holds each option once and no values, so a size of 1 means --check-save stands
	// alone.
	if(!checkSaveFile.empty() && given.size() != 1)
	{
		error = "--check-save takes no other argument";
		return false;
	}
	// A save brings its seed and its commanders, as a replay does.
	// Hosted, the seat's --white or --black names the side the host goes
	// on with and its commander.
	if(!loadFile.empty())
		for(const char *flag : {"--seed", "--matches", "--white", "--black", "--replay", "--tournament"})
			if(given.count(flag) && !(hosting && (std::string(flag) == "--white" || std::string(flag) == "--black")))
			{
				error = std::string("--load goes on with the seed and the commanders of its save; it cannot be used "
					"with ") + flag;
				return false;
			}
	if(!saveFile.empty() && given.count("--replay"))
	{
		error = "--save keeps a match played here, not a replay's; it cannot be used with --replay";
		return false;
	}
	return true;
}

// Reads the values of --tournament (two levels) or --sprt (four numbers). i comes in on the option
// and, on success, goes out on the last value. Whether the two options belong together is left to
// checkTournament, so either may come first.
bool SimOptions::parseTournament(const std::vector<std::string> &arguments, size_t &i, std::string &error)
{
	const std::string &flag = arguments[i];
	const size_t count = flag == "--tournament" ? 2 : 4;
	// The left side is the number of words after the option; i is below size(), so it cannot wrap.
	// "--sprt 0 5 0.05" at the end leaves 3 words where 4 are needed.
	if(arguments.size() - i - 1 < count)
	{
		error = flag == "--tournament" ? "--tournament needs two levels, A and B"
			: "--sprt needs four numbers: ELO0 ELO1 ALPHA BETA";
		return false;
	}
	if(flag == "--tournament")
	{
		tournament = true;
		// The first level goes to playerA and the second to playerB, the order in which the usage
		// names them.
		for(Strength *level : {&playerA, &playerB})
		{
			const std::string &value = arguments[++i];
			if(!parseStrength(value, *level))
			{
				error = "--tournament takes two of none, easy, normal or hard, not \"" + value + "\"";
				return false;
			}
		}
		return true;
	}
	double values[4];
	for(double &value : values)
	{
		const std::string &word = arguments[++i];
		char *end = nullptr;
		// strtod stops at the first character it cannot use, so "5x" leaves end short of the
		// word's end. It would accept " 5" and "0x10" whole, which the list of characters refuses,
		// and it turns "1e999" into infinity, which isfinite refuses.
		value = std::strtod(word.c_str(), &end);
		// Plain decimals: no "inf", "nan" or hexadecimal.
		if(word.empty() || end != word.c_str() + word.size() || word.find_first_not_of("+-.0123456789eE") != std::string::npos
			|| !std::isfinite(value))
		{
			error = "--sprt takes four numbers, not \"" + word + "\"";
			return false;
		}
	}
	// Beyond a few thousand points the scores of both lie within a rounding
	// of 0 or 1, and no match result could tell them apart.
	if(values[0] >= values[1] || values[0] < -2000.0 || values[1] > 2000.0)
	{
		error = "--sprt needs ELO0 below ELO1, both from -2000 to 2000";
		return false;
	}
	// A sequential probability ratio test decides at the ratios (1 - BETA) / ALPHA and BETA / (1 -
	// ALPHA). With 0.05 for both these are 19 and 1/19; with a sum of 1 both would be 1, leaving
	// nothing between them.
	if(!(values[2] > 0.0 && values[3] > 0.0 && values[2] + values[3] < 1.0))
	{
		error = "--sprt needs ALPHA and BETA above 0, and below 1 together";
		return false;
	}
	// The fields of the test are set together, only after all four numbers have passed.
	sprt = true;
	sprtElo0 = values[0];
	sprtElo1 = values[1];
	sprtAlpha = values[2];
	sprtBeta = values[3];
	return true;
}

// Without a tournament it refuses the options that only a tournament uses; with one it refuses
// those that choose other matches or outputs, then asks for --pairs and a seed range that fits.
bool SimOptions::checkTournament(const std::set<std::string> &given, std::string &error) const
{
	if(!tournament)
	{
		for(const char *flag : {"--pairs", "--sprt"})
			if(given.count(flag))
			{
				error = std::string(flag) + " belongs to a tournament: use it with --tournament A B";
				return false;
			}
		return true;
	}
	// A tournament brings its own sides, matches and lines.
	for(const char *flag : {"--matches", "--white", "--black", "--dump", "--stats", "--replay", "--data-digest",
			"--save", "--load", "--check-save"})
		if(given.count(flag))
		{
			error = std::string("--tournament plays its own pairs of matches; it cannot be used with ") + flag;
			return false;
		}
	if(!given.count("--pairs"))
	{
		error = "--tournament needs --pairs N";
		return false;
	}
	// Widened before adding, as the sum may exceed 32 bits: seed 4294967295 allows 1 pair, and 2
	// would need seed 4294967296.
	if(uint64_t(seed) + pairs - 1 > std::numeric_limits<uint32_t>::max())
	{
		error = "--pairs " + std::to_string(pairs) + " from seed " + std::to_string(seed)
			+ " runs past the last seed, 4294967295";
		return false;
	}
	return true;
}

// A network seat plays one side of one match; the host sets the match's
// terms, the joiner takes them.
bool SimOptions::checkNetwork(const std::set<std::string> &given, std::string &error) const
{
	// A watcher follows the host's match and plays nothing: the match's
	// line at the end, and the live pieces if asked, are all it gives.
	if(watching)
	{
		// This lists what is allowed, not what is refused, so a new option is kept from --watch
		// until it is named here. The set is sorted: with --steps and --seed both given, the
		// message names --seed.
		for(const std::string &flag : given)
			if(flag != "--watch" && flag != "--dump")
			{
				error = "--watch follows one match over the network; it cannot be used with " + flag;
				return false;
			}
		return true;
	}
	// The option the messages below name as the seat's.
	const std::string seat = hosting ? "--host" : "--join";
	if(!network())
	{
		for(const char *flag : {"--speed", "--record", "--rejoin-wait"})
			if(given.count(flag))
			{
				error = std::string(flag) + " is for a network seat, with --host or --join";
				return false;
			}
		return true;
	}
	if(hosting && joining)
	{
		error = "--host and --join cannot go together";
		return false;
	}
	// --load passes for a host only, whose save becomes part of the terms; a joiner gets its match
	// from the host.
	for(const char *flag : {"--replay", "--matches", "--jobs", "--data-digest", "--tournament", "--pairs", "--sprt",
		"--stats", "--save", "--load", "--check-save"})
		if(given.count(flag) && !(hosting && std::string(flag) == "--load"))
		{
			error = seat + " plays one match over the network; it cannot be used with " + flag;
			return false;
		}
	if(joining)
		for(const char *flag : {"--seed", "--steps", "--speed", "--rejoin-wait"})
			if(given.count(flag))
			{
				error = std::string(flag) + " is the host's to choose; it cannot be used with --join";
				return false;
			}
	// count on a set gives 0 or 1, so the sum is 1 only when one side is named, which makes
	// seatSide certain. A level of none counts as naming the side.
	if(given.count("--white") + given.count("--black") != 1)
	{
		error = seat + " needs the side the seat plays and its commander: --white LEVEL or --black LEVEL";
		return false;
	}
	// Two empty names are equal too, so the first test keeps a seat that asked for neither file
	// from being refused.
	if(!recordFile.empty() && recordFile == dumpFile)
	{
		error = "--record and --dump name the same file";
		return false;
	}
	return true;
}

// The limits and defaults are typed into this text by hand, even the speed of 100 that parse works
// out from NetProtocol, so a change there has to be repeated here. The text holds a bare percent
// sign and must not be passed as a printf format.
const char *SimOptions::usage()
{
	return
		"usage: velmor-sim [--seed S] [--steps N] [--matches K] [--jobs N] [--dump FILE]\n"
		"                  [--white LEVEL] [--black LEVEL] [--stats FILE]\n"
		"       velmor-sim --tournament A B --pairs N [--seed S] [--steps N] [--jobs N]\n"
		"                  [--sprt ELO0 ELO1 ALPHA BETA]\n"
		"       velmor-sim --replay FILE [--dump FILE] [--stats FILE]\n"
		"       velmor-sim --load FILE [--steps N] [--save FILE] [--dump FILE] [--stats FILE]\n"
		"       velmor-sim --check-save FILE\n"
		"       velmor-sim --merge FILE...\n"
		"       velmor-sim --data-digest\n"
		"       velmor-sim --host [[ADDRESS:]PORT] --white LEVEL|--black LEVEL [--seed S]\n"
		"                  [--load FILE] [--steps N] [--speed K] [--rejoin-wait SECONDS]\n"
		"                  [--record FILE] [--dump FILE]\n"
		"       velmor-sim --join HOST[:PORT] --white LEVEL|--black LEVEL [--record FILE]\n"
		"                  [--dump FILE]\n"
		"       velmor-sim --watch HOST[:PORT] [--dump FILE]\n"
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
		"  --stats FILE the match's record every 60 steps as CSV, - for standard\n"
		"               output (one match only)\n"
		"  --tournament A B  play A against B (none, easy, normal or hard) on\n"
		"               --pairs N seeds from S, each seed with A as White and as\n"
		"               Black; prints a line a pair and A's rating with its 95%\n"
		"               interval\n"
		"  --sprt ELO0 ELO1 ALPHA BETA  stop as soon as the sequential test\n"
		"               takes A as ELO0 or as ELO1 rating points stronger\n"
		"  --replay FILE  play a recorded match and check its hashes\n"
		"  --save FILE  save the match where it stops (one match only)\n"
		"  --load FILE  go on from a save for --steps N more steps; with --host, the\n"
		"               seat's side goes on with it and the joiner takes the other\n"
		"  --check-save FILE  play a save's orders from its seed and compare\n"
		"  --merge FILE...  add up the seed= lines of earlier runs into one\n"
		"               matches= line, or the pairs of tournaments played apart\n"
		"  --data-digest  print the digest of the data set\n"
		"  --host [[ADDRESS:]PORT]  play one side of a match over the network,\n"
		"               hosting it on the port (default 36920; 0: one the system\n"
		"               picks) of every address, or of ADDRESS alone\n"
		"  --join HOST[:PORT]  play one side of the match hosted there\n"
		"               A seat plays the side of its --white or --black commander;\n"
		"               the host's --seed and --steps are the match's.\n"
		"  --speed K    the host's pace: K times 60 steps a second, 1 to 100\n"
		"               (default 1), for tests and tournaments\n"
		"  --rejoin-wait SECONDS  the host waits that long for a player who left\n"
		"               to join again (default 0: the match ends there)\n"
		"  --record FILE  record the seat's match to FILE\n"
		"  --watch HOST[:PORT]  follow the match hosted there to its end, giving\n"
		"               no orders; prints the match's line\n"
		"  -h, --help   print this text\n";
}
