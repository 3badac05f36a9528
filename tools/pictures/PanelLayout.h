#pragma once

#include "content/ChessSet.h"
#include "screen/ScreenLayout.h"

#include <SFML/Graphics/Rect.hpp>

#include <string>
#include <vector>

// Where the panel's fixed parts lie in the 1024 x 768 window: the game draws
// its status texts and per-type labels there, so the painting leaves those
// places plain and the Buttons keep clear of them.
namespace PanelGeometry {
	// Each half of the panel picture, and the window it is painted for: the
	// one the game opens.
	constexpr int halfWidth = ScreenLayout::panelHalfWidth;
	constexpr int height = ScreenLayout::panelHeight;
	constexpr int windowWidth = static_cast<int>(ScreenLayout::windowWidth);
	constexpr int windowHeight = static_cast<int>(ScreenLayout::windowHeight);
	// The right-hand column beside the board and the strip below it.
	constexpr int columnLeft = ScreenLayout::boardAreaWidth;
	constexpr int stripTop = ScreenLayout::boardAreaHeight;
	// The status texts at the lower left, four lines of the labels' size.
	const sf::IntRect statusArea(0, stripTop, 251, 151);
	// The label column: group k's three lines at groupTop + groupSpacing k,
	// lineSpacing pixels apart.
	constexpr int labelLeft = static_cast<int>(ScreenLayout::labelColumn);
	constexpr int groupTop = static_cast<int>(ScreenLayout::groupTop);
	constexpr int groupSpacing = static_cast<int>(ScreenLayout::groupSpacing);
	constexpr int lineSpacing = static_cast<int>(ScreenLayout::lineSpacing);
	constexpr int groups = ScreenLayout::labelGroups;
	// The labels' character size, and the widest values they show: a rate
	// (which a data file may set high) of up to five digits, a block chance
	// of up to three. What the panel paints beside them keeps clear of that.
	constexpr unsigned labelSize = ScreenLayout::characterSize;
	constexpr int rateDigits = 5;
	constexpr int blockDigits = 3;
}

// One painted control and the Button laid over it: the same rectangle is
// painted and clicked, so the two can never drift apart.
struct PanelControl {
	enum class Kind { Select, Behaviour, Speed, Block, Command };

	sf::IntRect rect;
	std::string command;
	Kind kind = Kind::Command;
	std::string caption;
	// The picture a select control shows; -1 for the others.
	int spritePosition = -1;
};

// Every control of the panel. Group k belongs to chess-set entry 5 - k, as
// the labels do: the king's group at the top. Throws when the board area is
// not where the panel leaves room for it, the chess set cannot name the six
// groups, or a command is missing or doubled.
std::vector<PanelControl> panelControls(const ChessSet &chessSet);
// The control running the command, which must exist.
const PanelControl &controlFor(const std::vector<PanelControl> &controls, const std::string &command);

// The Button list: "left top width height command", one control per line.
std::string buttonListText(const std::vector<PanelControl> &controls);
