#pragma once

#include "Canvas.h"
#include "PanelLayout.h"
#include "Theme.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>

#include <vector>

// The control panel picture: White's panel on the left half, Black's on the
// right, each 1024 x 1024 with the board area left fully transparent. The
// controls are painted where the layout table puts their Buttons.
sf::Image paintPanel(const std::vector<PanelControl> &controls, const sf::Font &font);

// One control as the panel paints it: a select control with its picture and
// name, or a button with its caption.
void paintControl(Canvas &canvas, const Theme &theme, const PanelControl &control);
// The plain readout the game writes one group's three labels into, the first
// label placed at (labelLeft, top), with the captions that say what the rate
// and the block chance are. Throws when a caption would not fit beside the
// widest value its label can show.
void paintReadout(Canvas &canvas, const Theme &theme, int labelLeft, int top);
// A raised button with its caption, as the panel paints its commands; the
// help picture paints its close mark the same way.
void paintButton(Canvas &canvas, const Theme &theme, const sf::IntRect &rect, const std::string &caption,
	unsigned size = 14, bool bold = true);
// A key of the keyboard or a mouse action, as the legends show them. Returns
// the width used.
int paintKeyCap(Canvas &canvas, const Theme &theme, int left, int centreY, const std::string &key, int minWidth = 0);
