/*
 * Builds the table of panel buttons and checks it before handing it out. panelControls places
 * three general commands at the top of the column and four controls for each group below them,
 * then passes the table to checkCommands, so a caller gets a table that matches commandNames() or
 * an exception. controlFor and buttonListText only read a finished table, and nothing is kept
 * between calls.
 */
#include "PanelLayout.h"

#include "screen/ScreenLayout.h"
#include "screen/panel/ButtonList.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace {
	using namespace PanelGeometry;

	// Inside the column: a 4-pixel rim along the board, then the controls,
	// which end 6 pixels short of the labels.
	const int innerLeft = columnLeft + 8;
	const int innerRight = windowWidth - 6;
	const int selectWidth = 60;
	const int smallLeft = innerLeft + selectWidth + 4;
	const int smallWidth = labelLeft - 6 - smallLeft;
	const int smallHeight = lineSpacing - 4;

	std::string lowerCase(std::string word)
	{
		// tolower is undefined for a negative char, so each byte goes through unsigned char first.
		for(char &c : word)
			c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
		return word;
	}

	PanelControl control(sf::IntRect rect, const std::string &command, PanelControl::Kind kind,
		const std::string &caption, int spritePosition = -1)
	{
		return PanelControl{rect, command, kind, caption, spritePosition};
	}

	// Each name from commandNames() must occur exactly once; the size check after that catches a
	// control whose command is not in the list. Six groups make 3 + 4 * 6 = 27 controls.
	void checkCommands(const std::vector<PanelControl> &controls)
	{
		for(const std::string &name : commandNames())
		{
			auto count = std::count_if(controls.begin(), controls.end(),
				[&](const PanelControl &c) { return c.command == name; });
			if(count != 1)
				throw std::runtime_error("the panel has " + std::to_string(count) + " controls for \"" + name + "\"");
		}
		if(controls.size() != commandNames().size())
			throw std::runtime_error("the panel has a control that runs no command");
	}
}

std::vector<PanelControl> panelControls(const ChessSet &chessSet)
{
	if(ScreenLayout::boardArea() != sf::IntRect(0, 0, columnLeft, stripTop))
		throw std::runtime_error("the board area is not the panel's hole at the upper left");
	// The loop below indexes down from groups - 1, so a shorter set would be read past its end.
	if(chessSet.size() < static_cast<size_t>(groups))
		throw std::runtime_error("the chess set has fewer than six piece types");

	using Kind = PanelControl::Kind;
	std::vector<PanelControl> controls;
	// The three that act on no type, above the groups.
	const int halfButton = (innerRight - innerLeft - 4) / 2;
	controls.push_back(control(sf::IntRect(innerLeft, 8, halfButton, 26), "select_all", Kind::Command, "Select all"));
	controls.push_back(control(sf::IntRect(innerRight - halfButton, 8, halfButton, 26), "help", Kind::Command,
		"Help  ( / )"));
	controls.push_back(control(sf::IntRect(innerLeft, 38, innerRight - innerLeft, 26), "switch_control",
		Kind::Command, "Switch side  ( Tab )"));

	for(int k = 0; k < groups; ++k)
	{
		const PieceType &type = *chessSet[groups - 1 - k];
		// A type named King gives select_king, ai_king, speed_king and block_king, which must
		// match commandNames().
		const std::string suffix = "_" + lowerCase(type.name);
		const int top = groupTop + groupSpacing * k;
		// The small buttons sit on the label lines, so each reads as the
		// button for the value beside it.
		auto row = [&](int line) { return sf::IntRect(smallLeft, top + 1 + lineSpacing * line, smallWidth, smallHeight); };
		// As tall as the three small buttons with their gaps, so both end on the same pixel row.
		controls.push_back(control(sf::IntRect(innerLeft, top + 1, selectWidth, 2 * lineSpacing + smallHeight),
			"select" + suffix, Kind::Select, type.name, type.spritePosition));
		controls.push_back(control(row(0), "ai" + suffix, Kind::Behaviour, "AI \u25B8"));
		controls.push_back(control(row(1), "speed" + suffix, Kind::Speed, "Speed +"));
		controls.push_back(control(row(2), "block" + suffix, Kind::Block, "Block +"));
	}
	checkCommands(controls);
	return controls;
}

// The result refers into controls, so it holds only while that vector lives and is not changed.
const PanelControl &controlFor(const std::vector<PanelControl> &controls, const std::string &command)
{
	for(const PanelControl &c : controls)
		if(c.command == command)
			return c;
	throw std::runtime_error("the panel has no control for \"" + command + "\"");
}

std::string buttonListText(const std::vector<PanelControl> &controls)
{
	std::ostringstream out;
	for(const PanelControl &c : controls)
		out << c.rect.left << ' ' << c.rect.top << ' ' << c.rect.width << ' ' << c.rect.height << ' '
			<< c.command << '\n';
	return out.str();
}
