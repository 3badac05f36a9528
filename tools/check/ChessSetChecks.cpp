// The checks of the chess set as a whole, after the readers have read it.

#include "DataChecker.h"

#include "foundation/ResourcePaths.h"
#include "board/Board.h"
#include "content/WordReader.h"
#include "match/Game.h"
#include "screen/SpriteSheet.h"

#include <algorithm>
#include <fstream>

namespace {
	using Severity = ContentIssue::Severity;

	// A word of a data file and the line it stands on. The readers keep no
	// lines, so the checks read the list and the heads of the piece files
	// again with the same word reader, only to point at the right line.
	struct PlacedWord {
		std::string text;
		int line = 0;
	};

	std::vector<PlacedWord> placedWords(const std::string &path, size_t limit)
	{
		std::vector<PlacedWord> words;
		std::ifstream file(path);
		WordReader reader(file);
		PlacedWord word;
		while(words.size() < limit && reader.word(word.text))
		{
			word.line = reader.line();
			words.push_back(word);
		}
		return words;
	}

	// The piece file's head: name, energy per turn, material value, sprite
	// position. A number counts only when the reader could have read it,
	// that is when every word before it was read too.
	const size_t nameWord = 0, energyWord = 1, spriteWord = 3, headWords = 4;

	bool headNumberRead(const std::vector<PlacedWord> &head, size_t index)
	{
		if(head.size() <= index)
			return false;
		int32_t ignored = 0;
		for(size_t i = 1; i <= index; ++i)
			if(!WordReader::parseNumber(head[i].text, ignored))
				return false;
		return true;
	}

	void checkKing(const ChessSet &chessSet, const std::vector<PlacedWord> &list, const std::string &listPath,
		ContentReport &report)
	{
		if(chessSet.size() <= static_cast<size_t>(Game::king))
			return;
		const std::string &name = chessSet[Game::king]->name;
		if(name != "King")
			note(&report, listPath, list[Game::king].line, Severity::Error, "the sixth type, \""
				+ list[Game::king].text + "\", is named \"" + name + "\", not \"King\": both kings are placed"
				" as this type, and the panel's king commands act on no king");
	}

	void checkNames(const ChessSet &chessSet, const std::vector<PlacedWord> &list, const std::string &listPath,
		const std::string &piecesDir, ContentReport &report)
	{
		const std::vector<std::string> &known = typeCommandNames();
		for(size_t i = 0; i < chessSet.size(); ++i)
		{
			const std::string &name = chessSet[i]->name;
			// A type without a name comes from a file the reader already
			// reported as missing or empty.
			if(name.empty())
				continue;
			if(std::find(known.begin(), known.end(), name) == known.end())
			{
				std::vector<PlacedWord> head = placedWords(piecesDir + list[i].text, 1);
				note(&report, piecesDir + list[i].text, head.empty() ? 0 : head[nameWord].line, Severity::Warning,
					"type name \"" + name + "\" is none of King, Queen, Rook, Knight, Bishop, Pawn:"
					" no panel command can select, steer or upgrade these pieces");
			}
			for(size_t j = 0; j < i; ++j)
				if(chessSet[j]->name == name)
				{
					note(&report, listPath, list[i].line, Severity::Warning, "\"" + list[i].text
						+ "\" names its type \"" + name + "\", as \"" + list[j].text + "\" on line "
						+ std::to_string(list[j].line) + " does: the panel's commands for \"" + name
						+ "\" act on both");
					break;
				}
		}
	}

	void checkRate(const PieceType &type, const std::string &path, const std::vector<PlacedWord> &head,
		ContentReport &report)
	{
		if(!headNumberRead(head, energyWord) || type.energyPerTurn > 0)
			return;
		std::string rate = std::to_string(type.energyPerTurn);
		note(&report, path, head[energyWord].line, Severity::Error, type.energyPerTurn == 0
			? "energy per turn 0: pieces of this type never act"
			: "energy per turn " + rate + " is below 0: pieces of this type never act, and their energy"
				" runs down without end");
	}

	void checkSpritePosition(const PieceType &type, const std::string &path, const std::vector<PlacedWord> &head,
		int sheetWidth, ContentReport &report)
	{
		if(!headNumberRead(head, spriteWord))
			return;
		const int32_t position = type.spritePosition;
		bool outside = position < 0;
		// Without a sheet only a negative position is surely wrong. The
		// bound first keeps the pixel arithmetic from overflowing.
		if(!outside && sheetWidth > 0)
		{
			outside = position >= sheetWidth;
			for(int level = 0; level < Board::zoomLevels && !outside; ++level)
				for(Side side : {Side::Black, Side::White})
				{
					sf::IntRect rect = spriteRect(level, side, position);
					outside = outside || rect.left + rect.width > sheetWidth;
				}
		}
		if(!outside)
			return;
		std::string message = "sprite position " + std::to_string(position) + " lies outside the piece sprite sheet";
		if(sheetWidth > 0)
		{
			const int pictures = sheetWidth / Board::zoomFactors[Board::zoomLevels - 1];
			message += " (" + std::to_string(sheetWidth) + " pixels wide: " + (pictures > 0
				? "positions 0 to " + std::to_string(pictures - 1) : std::string("room for no picture")) + ")";
		}
		note(&report, path, head[spriteWord].line, Severity::Error, message + "; the pieces show a wrong picture or none");
	}
}

void checkChessSet(const BehaviourList &behaviours, const ChessSet &chessSet, const std::string &resourcesDir,
	int sheetWidth, ContentReport &report)
{
	const std::string listPath = relocateResource(ResourcePaths::pieceListFile, resourcesDir);
	const std::string piecesDir = relocateResource(ResourcePaths::piecesDir, resourcesDir);
	// The loader makes one type per word of the list, in order.
	const std::vector<PlacedWord> list = placedWords(listPath, chessSet.size());

	const std::string reason = Game::unusableDataReason(behaviours, chessSet);
	if(!reason.empty())
	{
		const std::string file = behaviours.size() < 2
			? relocateResource(ResourcePaths::behaviourListFile, resourcesDir) : listPath;
		note(&report, file, 0, Severity::Error, reason + "; the game stops at start-up");
	}
	if(list.size() != chessSet.size())
		return;

	checkKing(chessSet, list, listPath, report);
	checkNames(chessSet, list, listPath, piecesDir, report);
	for(size_t i = 0; i < chessSet.size(); ++i)
	{
		const std::string path = piecesDir + list[i].text;
		const std::vector<PlacedWord> head = placedWords(path, headWords);
		checkRate(*chessSet[i], path, head, report);
		checkSpritePosition(*chessSet[i], path, head, sheetWidth, report);
	}
}
