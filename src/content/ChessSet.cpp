#include "content/ChessSet.h"

#include "foundation/Log.h"
#include "content/WordReader.h"

#include <fstream>

namespace {
	using Severity = ContentIssue::Severity;

	// Reads one number of a piece file's head. A failed read leaves the field
	// as it was and every later read fails too.
	bool readField(WordReader &words, int32_t &field, const std::string &path, const char *what,
		ContentReport *report)
	{
		if(words.number(field))
			return true;
		if(!words.atEnd())
			note(report, path, words.line(), Severity::Error, std::string(what) + " \""
				+ words.lastWord() + "\" is not a whole number; the game reads nothing more of this file");
		else
			note(report, path, words.line(), Severity::Error,
				std::string("the file ends before its ") + what + "; the game reads it as 0");
		return false;
	}

	std::vector<Offset> *listForTag(PieceType &type, const std::string &tag)
	{
		if(tag == "m")
			return &type.moveOffsets;
		if(tag == "a")
			return &type.attackOffsets;
		if(tag == "ma")
			return &type.moveAttackOffsets;
		return nullptr;
	}
}

std::unique_ptr<ChessSet> loadChessSet(ContentReport *report,
	const std::string &resourcesDir)
{
	Log::info("Loading chess set");
	std::unique_ptr<ChessSet> chessSet(new ChessSet);

	const std::string listPath = relocateResource(ResourcePaths::pieceListFile, resourcesDir);
	std::ifstream file(listPath);
	if(!file)
		note(report, listPath, 0, Severity::Error, "cannot open the chess set list; the game loads no piece types");

	WordReader words(file);
	std::string word;
	while(words.word(word))
	{
		Log::info("Loading piece: ");
		Log::append(word);
		std::unique_ptr<PieceType> type = readPieceType(word, report, resourcesDir);
		type->index = static_cast<int32_t>(chessSet->size());
		chessSet->push_back(std::move(type));
	}
	return chessSet;
}

std::unique_ptr<PieceType> readPieceType(const std::string &word, ContentReport *report,
	const std::string &resourcesDir)
{
	std::unique_ptr<PieceType> type(new PieceType);
	const std::string path = relocateResource(ResourcePaths::piecesDir, resourcesDir) + word;
	std::ifstream file(path);
	// Reading to the end of the file sets the stream's fail flag too, so
	// whether it opened is remembered here.
	const bool opened = file.is_open();
	if(!opened)
		note(report, path, 0, Severity::Error, "cannot open this piece file; the game uses an empty type without a name");

	WordReader words(file);
	if(!words.word(type->name) && opened)
		note(report, path, 0, Severity::Error, "the file is empty: the type has no name, rate, value or offsets");
	Log::info("Piece name: ");
	Log::append(type->name);

	bool complete = !words.failed();
	if(complete && readField(words, type->energyPerTurn, path, "energy per turn", report))
	{
	}
	Log::info("Energy per turn: ");
	Log::append(type->energyPerTurn);

	complete = complete && !words.failed();
	if(complete)
		readField(words, type->materialValue, path, "material value", report);
	Log::info("Material value: ");
	Log::append(type->materialValue);

	complete = complete && !words.failed();
	if(complete)
		readField(words, type->spritePosition, path, "sprite position", report);
	Log::info("Sprite position: ");
	Log::append(type->spritePosition);

	int32_t count = 0;
	std::string tag;
	while(words.word(tag))
	{
		int tagLine = words.line();
		Offset offset;
		if(!words.number(offset.dx) || !words.number(offset.dy))
		{
			if(words.atEnd())
				note(report, path, tagLine, Severity::Error,
					"the offset entry \"" + tag + "\" is cut short; the game drops it");
			else
				note(report, path, words.line(), Severity::Error, "\"" + words.lastWord()
					+ "\" is not a whole number; the game drops this offset entry and every line after it");
			break;
		}
		++count;
		if(std::vector<Offset> *list = listForTag(*type, tag))
			list->push_back(offset);
		else
			note(report, path, tagLine, Severity::Warning,
				"unknown offset tag \"" + tag + "\" (the tags are m, a and ma); the game drops this entry");
	}
	Log::info("Offset count: ");
	Log::append(count);
	return type;
}
