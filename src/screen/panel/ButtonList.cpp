/*
 * Reads the panel's Button records from a data file and holds the vocabulary of commands. The
 * command list is built from verbs and lower-cased type names, and typeOfCommand compares against
 * the same spelling, so building a command and taking it apart agree.
 */
#include "screen/panel/ButtonList.h"

#include "content/DataFile.h"

#include <algorithm>
#include <cctype>

namespace {
	using Severity = ContentIssue::Severity;

	const char *const typeVerbs[] = {"select_", "ai_", "speed_", "block_"};

	// A type's name as the commands write it: "Pawn" is "pawn".
	std::string commandWord(const std::string &typeName)
	{
		std::string word = typeName;
		for(char &c : word)
			c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
		return word;
	}

	std::vector<std::string> buildCommandNames()
	{
		std::vector<std::string> names;
		// One verb runs through all six types before the next: 24 names from "select_king" to
		// "block_pawn", then the three without a type.
		for(const char *verb : typeVerbs)
			for(const std::string &type : typeCommandNames())
				names.push_back(verb + commandWord(type));
		names.push_back("select_all");
		names.push_back("switch_control");
		names.push_back("help");
		return names;
	}
}

std::vector<ButtonRecord> readButtonList(const std::string &path, ContentReport *report)
{
	std::vector<ButtonRecord> buttons;
	DataFile file(path, report, "cannot open the Button list; the panel has no Buttons");
	WordReader &words = file.words();
	while(true)
	{
		int32_t left = 0, top = 0, width = 0, height = 0;
		ButtonRecord record;
		bool whole = words.number(left);
		record.line = words.line();
		// No word left where a record would start is the list's normal end; a stray last word goes
		// on to the error below.
		if(!whole && words.atEnd() && words.lastWord().empty())
			break;
		whole = whole && words.number(top) && words.number(width) && words.number(height)
			&& words.word(record.name);
		if(!whole)
		{
			if(words.atEnd())
				file.note(record.line, Severity::Error, "this Button record is cut short; the game drops it");
			else
				file.note(words.line(), Severity::Error, words.numberFault()
					+ "; the game drops this Button and every line after it");
			// Nothing marks where a record begins, so reading cannot resume after a bad word; the
			// records before it are still returned.
			break;
		}
		record.rect = sf::IntRect(left, top, width, height);
		buttons.push_back(record);
	}
	return buttons;
}

const std::vector<std::string> &commandNames()
{
	static const std::vector<std::string> names = buildCommandNames();
	return names;
}

bool isCommandName(const std::string &name)
{
	const std::vector<std::string> &names = commandNames();
	return std::find(names.begin(), names.end(), name) != names.end();
}

const std::vector<std::string> &typeCommandNames()
{
	static const std::vector<std::string> names = {"King", "Queen", "Rook", "Knight", "Bishop", "Pawn"};
	return names;
}

std::string typeOfCommand(const std::string &command, const std::string &verb)
{
	// A command shorter than the verb fails here too, which keeps the substr in range.
	// "select_all" passes for "select_", but "all" matches no type and gives an empty string.
	if(command.compare(0, verb.size(), verb) != 0)
		return std::string();
	const std::string rest = command.substr(verb.size());
	for(const std::string &type : typeCommandNames())
		if(rest == commandWord(type))
			return type;
	return std::string();
}
