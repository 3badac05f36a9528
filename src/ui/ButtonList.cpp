/*
 * Reads the panel's Button records from a text file and holds the fixed lists of names that
 * commands and piece types go by. Reading stops at the first broken record, reports it and returns
 * the records before it. Record names are kept as read; checking them against the commands is a
 * separate call.
 */
#include "ui/ButtonList.h"

#include "content/DataFile.h"

#include <algorithm>

namespace {
	using Severity = ContentIssue::Severity;

	std::vector<std::string> buildCommandNames()
	{
		// Four verbs by six types give 24 names, select_king to block_pawn; the three below make
		// 27.
		std::vector<std::string> names;
		for(const char *verb : {"select_", "ai_", "speed_", "block_"})
			for(const char *type : {"king", "queen", "rook", "knight", "bishop", "pawn"})
				names.push_back(std::string(verb) + type);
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
		// Only a failed first read with no word left over is a normal end; a stray last word
		// counts as a cut-short record.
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
			// Records have no separator, so after a bad word the start of the next one is unknown.
			break;
		}
		record.rect = sf::IntRect(left, top, width, height);
		buttons.push_back(record);
	}
	return buttons;
}

const std::vector<std::string> &commandNames()
{
	// Built on the first call and kept, so the returned reference stays valid.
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
