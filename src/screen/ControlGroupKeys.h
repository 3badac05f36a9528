#pragma once

#include "board/Piece.h"

#include <SFML/System/Time.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <cstdint>

class Match;

// ControlGroupKeys are the digit keys' side of the control groups: which key
// stands for which group, and whether a press is the second of the same group
// within half a second, which brings the view to the group. The groups
// themselves are the match's: the keys only give its orders.
class ControlGroupKeys {
public:
	static const sf::Time doublePress;

	// The group a key stands for, 1 to 9 (the row of digits or the numeric
	// keypad), or 0 for any other key.
	static int32_t groupOf(sf::Keyboard::Key key);
	// Where the side's live pieces of the group lie: the middle of the cells
	// they span. False when the group has none.
	static bool centreOf(const Match &match, Side side, int32_t group, sf::Vector2f &centre);

	// A press of the group's key at that time: true when it is the second
	// press of the same group within half a second of the first. A third
	// press counts as a first again.
	bool pressAgain(int32_t group, sf::Time now);

private:
	int32_t lastGroup = 0;
	sf::Time lastPress;
};
