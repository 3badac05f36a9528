#pragma once

#include <SFML/Graphics/Image.hpp>

#include <string>
#include <vector>

// The game's icon for the desktop's menus and launchers: a corner of the board
// as the player sees it, the enemy's cover magenta at the top left and the
// player's green at the bottom right, with the White king standing in the
// middle. Each size is painted on its own, so the small ones keep the piece's
// hand-set pixels instead of a blurred copy of the large one.
const std::vector<int> &iconSizes();
sf::Image paintIcon(int size);
// The file the icon of that size is kept in, such as "velmor-32.png".
std::string iconFileName(int size);
