// The checks of the chess set as a whole, after the readers have read it. The
// readers note what they drop; each type keeps the lines its fields were read
// from, so these checks point at them without reading the files again.

#include "DataChecker.h"

#include "foundation/ResourcePaths.h"
#include "match/Match.h"
#include "screen/board/BoardView.h"
#include "screen/board/SpriteSheet.h"
#include "screen/panel/ButtonList.h"

#include <algorithm>

namespace {
	using Severity = ContentIssue::Severity;

	void checkKing(const ChessSet &chessSet, const std::string &listPath, ContentReport &report)
	{
		if(chessSet.size() <= static_cast<size_t>(Match::kingType))
			return;
		const PieceType &king = *chessSet[Match::kingType];
		if(king.name != "King")
			note(&report, listPath, king.source.listLine, Severity::Error, "the sixth type, \""
				+ king.source.listWord + "\", is named \"" + king.name + "\", not \"King\": both kings are placed"
				" as this type, and the panel's king commands act on no king");
	}

	void checkNames(const ChessSet &chessSet, const std::string &listPath, ContentReport &report)
	{
		const std::vector<std::string> &known = typeCommandNames();
		std::string knownText;
		for(const std::string &name : known)
			knownText += (knownText.empty() ? "" : ", ") + name;
		for(size_t i = 0; i < chessSet.size(); ++i)
		{
			const PieceType &type = *chessSet[i];
			// A type without a name comes from a file the reader already
			// reported as missing or empty.
			if(type.name.empty())
				continue;
			if(std::find(known.begin(), known.end(), type.name) == known.end())
				note(&report, type.source.path, type.source.nameLine, Severity::Warning,
					"type name \"" + type.name + "\" is none of " + knownText
					+ ": no panel command can select, steer or upgrade these pieces");
			for(size_t j = 0; j < i; ++j)
			{
				const PieceSource &earlier = chessSet[j]->source;
				if(chessSet[j]->name == type.name)
				{
					note(&report, listPath, type.source.listLine, Severity::Warning, "\"" + type.source.listWord
						+ "\" names its type \"" + type.name + "\", as \"" + earlier.listWord + "\" on line "
						+ std::to_string(earlier.listLine) + " does: the panel's commands for \"" + type.name
						+ "\" act on both");
					break;
				}
			}
		}
	}

	// Only a rate the reader read: one it could not read has its own note.
	void checkRate(const PieceType &type, ContentReport &report)
	{
		const int32_t rate = type.energyPerTurn;
		const std::string &path = type.source.path;
		const int line = type.source.energyLine;
		if(!line)
			return;
		if(rate == 0)
			note(&report, path, line, Severity::Error, "energy per turn 0: pieces of this type never act");
		else if(rate < 0)
			note(&report, path, line, Severity::Error, "energy per turn " + std::to_string(rate)
				+ " is below 0: pieces of this type never act, and their energy runs down without end");
		// Such a piece passes the cost on every step and still gains, so its
		// energy climbs until the 32-bit limit holds it.
		else if(rate > Match::turnCost)
			note(&report, path, line, Severity::Warning, "energy per turn " + std::to_string(rate) + " is above "
				+ std::to_string(Match::turnCost) + ": acts on every step; the surplus is dropped at the 32-bit limit");
	}

	void checkSpritePosition(const PieceType &type, int sheetWidth, ContentReport &report)
	{
		if(!type.source.spriteLine)
			return;
		const int32_t position = type.spritePosition;
		bool outside = position < 0;
		// Without a sheet only a negative position is surely wrong. The
		// bound first keeps the pixel arithmetic from overflowing.
		if(!outside && sheetWidth > 0)
		{
			outside = position >= sheetWidth;
			for(int level = 0; level < BoardView::zoomLevels && !outside; ++level)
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
			const int pictures = sheetWidth / BoardView::zoomFactors[BoardView::zoomLevels - 1];
			message += " (" + std::to_string(sheetWidth) + " pixels wide: " + (pictures > 0
				? "positions 0 to " + std::to_string(pictures - 1) : std::string("room for no picture")) + ")";
		}
		note(&report, type.source.path, type.source.spriteLine, Severity::Error,
			message + "; the pieces show a wrong picture or none");
	}
}

void checkChessSet(const BehaviourList &behaviours, const ChessSet &chessSet, const std::string &resourcesDir,
	int sheetWidth, ContentReport &report)
{
	const std::string listPath = relocateResource(ResourcePaths::pieceListFile, resourcesDir);
	const std::string reason = Match::unusableDataReason(behaviours, chessSet);
	if(!reason.empty())
	{
		const std::string file = behaviours.size() < 2
			? relocateResource(ResourcePaths::behaviourListFile, resourcesDir) : listPath;
		note(&report, file, 0, Severity::Error, reason + "; the game stops at start-up");
	}

	checkKing(chessSet, listPath, report);
	checkNames(chessSet, listPath, report);
	for(const std::unique_ptr<PieceType> &type : chessSet)
	{
		checkRate(*type, report);
		checkSpritePosition(*type, sheetWidth, report);
	}
}
