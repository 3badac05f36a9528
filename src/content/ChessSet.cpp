/*
 * Builds the chess set from the list file, one PieceType for each word. readPieceType reads a file
 * strictly in order: name, three numbers, then offset entries of a tag, dx and dy. All steps share
 * one WordReader, whose first failure stops every later read, so a damaged file gives a type
 * holding what came before the fault.
 */
#include "content/ChessSet.h"

#include "foundation/Log.h"
#include "content/DataFile.h"

namespace {
	using Severity = ContentIssue::Severity;

	// Reads one number of a piece file's head and keeps its line. A failed
	// read leaves the field as it was and every later read fails too, so
	// only the first failure is noted. When the file ends early, the note
	// points at the last word it holds.
	void readField(DataFile &file, int32_t &field, int &line, int lastLine, const char *what)
	{
		WordReader &words = file.words();
		// With "Pawn 5 x 2", energy is 5, "x" is noted as the material value, and the sprite
		// position stops here and stays 0 without a second note.
		if(words.failed())
			return;
		if(words.number(field))
			line = words.line();
		else if(!words.atEnd())
			file.note(words.line(), Severity::Error, std::string(what) + " " + words.numberFault()
				+ "; the game reads nothing more of this file");
		else
			file.note(lastLine, Severity::Error, std::string("the file ends before its ") + what
				+ "; the game reads it as 0");
	}

	// The pointer leads into the type itself, so pushing to it fills that type's list; null means
	// an unknown tag.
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

	DataFile file(relocateResource(ResourcePaths::pieceListFile, resourcesDir), report,
		"cannot open the chess set list; the game loads no piece types");
	std::string word;
	while(file.words().word(word))
	{
		const int listLine = file.words().line();
		Log::info("Loading piece: ");
		Log::append(word);
		std::unique_ptr<PieceType> type = readPieceType(word, report, resourcesDir);
		type->source.listLine = listLine;
		// Taken before the push, so the first type gets 0 and the index equals its place in the
		// set. Survey counts pieces by this index, so the two must stay equal.
		type->index = static_cast<int32_t>(chessSet->size());
		chessSet->push_back(std::move(type));
	}
	return chessSet;
}

std::unique_ptr<PieceType> readPieceType(const std::string &word, ContentReport *report,
	const std::string &resourcesDir)
{
	std::unique_ptr<PieceType> type(new PieceType);
	PieceSource &source = type->source;
	source.listWord = word;
	source.path = relocateResource(ResourcePaths::piecesDir, resourcesDir) + word;
	DataFile file(source.path, report, "cannot open this piece file; the game uses an empty type without a name");
	// The name must be read first, as its line is where readField points if the file ends before
	// the energy.
	source.nameLine = file.readName(type->name, "Piece name: ",
		"the file is empty: the type has no name, rate, value or offsets");

	readField(file, type->energyPerTurn, source.energyLine, source.nameLine, "energy per turn");
	Log::info("Energy per turn: ");
	Log::append(type->energyPerTurn);

	readField(file, type->materialValue, source.valueLine, source.energyLine, "material value");
	Log::info("Material value: ");
	Log::append(type->materialValue);

	readField(file, type->spritePosition, source.spriteLine, source.valueLine, "sprite position");
	Log::info("Sprite position: ");
	Log::append(type->spritePosition);

	WordReader &words = file.words();
	int32_t count = 0;
	std::string tag;
	while(words.word(tag))
	{
		int tagLine = words.line();
		Offset offset;
		// The offset is stored only once both numbers are read: a file ending in "m 1" sets dx,
		// fails on dy and adds nothing.
		if(!words.number(offset.dx) || !words.number(offset.dy))
		{
			if(words.atEnd())
				file.note(tagLine, Severity::Error, "the offset entry \"" + tag + "\" is cut short; the game drops it");
			else
				file.note(words.line(), Severity::Error, words.numberFault()
					+ "; the game drops this offset entry and every line after it");
			break;
		}
		// Counts every complete entry, including those dropped below for an unknown tag, so the
		// logged count can exceed the offsets stored.
		++count;
		if(std::vector<Offset> *list = listForTag(*type, tag))
			list->push_back(offset);
		else
			file.note(tagLine, Severity::Warning,
				"unknown offset tag \"" + tag + "\" (the tags are m, a and ma); the game drops this entry");
	}
	Log::info("Offset count: ");
	Log::append(count);
	return type;
}
