#pragma once

#include "content/ChessSet.h"

#include <SFML/Graphics/Rect.hpp>

#include <string>
#include <vector>

// Where the panel's fixed parts lie in the 1024 x 768 window: the game draws
// its status texts and per-type labels there, so the painting leaves those
// places plain and the Buttons keep clear of them.
namespace PanelGeometry {
	// Each half of the panel picture, and the window it is painted for: the
	// one the game opens.
	constexpr int halfWidth = 1024;
	constexpr int height = 1024;
	constexpr int windowWidth = 1024;
	constexpr int windowHeight = 768;
	// The right-hand column beside the board and the strip below it; the
	// layout checks them against the game's board area.
	constexpr int columnLeft = 800;
	constexpr int stripTop = 560;
	// The status texts at the lower left, four lines of size 18.
	const sf::IntRect statusArea(0, 560, 251, 151);
	// The label column: group k's three lines at 72 + 80k, 26 pixels apart.
	constexpr int labelLeft = 940;
	constexpr int groupTop = 72;
	constexpr int groupSpacing = 80;
	constexpr int lineSpacing = 26;
	constexpr int groups = 6;
	// The labels' character size, and the widest values they show: a rate
	// (which a data file may set high) of up to five digits, a block chance
	// of up to three. What the panel paints beside them keeps clear of that.
	constexpr unsigned labelSize = 18;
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
