#pragma once

#include "content/ContentReport.h"

#include <SFML/Graphics/Rect.hpp>

#include <string>
#include <vector>

// One record of the Button list: a clickable area of the panel, in window
// pixels, and the command a click runs. The Buttons have no pictures: their
// look is painted into the panel picture, and this list lays the hit areas
// over it.
struct ButtonRecord {
	sf::IntRect rect;
	std::string name;
	// Where the record starts in its file, for the data checker.
	int line = 0;
};

// Reads records of five words (left, top, width, height, name) until one
// cannot be read whole. A missing file gives no Buttons.
std::vector<ButtonRecord> readButtonList(const std::string &path, ContentReport *report = nullptr);

// The 27 command names the panel knows, in the panel's order.
const std::vector<std::string> &commandNames();
bool isCommandName(const std::string &name);
// The piece type names the per-type commands find their types by.
const std::vector<std::string> &typeCommandNames();
// The type a per-type command with that verb ("select_", "ai_", "speed_",
// "block_") acts on: "speed_queen" gives "Queen". Empty when the command is
// no such command.
std::string typeOfCommand(const std::string &command, const std::string &verb);
