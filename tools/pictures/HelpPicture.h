#pragma once

#include "PanelLayout.h"

#include "content/Behaviour.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>

#include <array>
#include <string>
#include <vector>

// The help picture shown over everything when a match opens: the whole game
// on one 1024 x 768 page. Its close mark is painted where the help Button
// lies, since the Button still answers under the picture.
sf::Image paintHelp(const std::vector<PanelControl> &controls, const BehaviourList &behaviours,
	const ChessSet &chessSet, const sf::Font &font);

// The lines of the game's options at the foot of the help picture, their
// words as painted.
std::vector<std::string> helpCommandLines();

// The behaviour, rate and block chance the help's example group shows: the
// king's, as the panel's labels show them when a match starts.
std::array<std::string, 3> helpExampleLabels(const BehaviourList &behaviours, const ChessSet &chessSet);
