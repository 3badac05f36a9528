/*
 * Turns digit keys into control group numbers, finds where a group's live pieces lie and
 * recognises a double press. Only the double press needs state: the last group pressed and its
 * time.
 */
#include "screen/ControlGroupKeys.h"

#include "match/Match.h"
#include "match/Order.h"

#include <algorithm>

const sf::Time ControlGroupKeys::doublePress = sf::milliseconds(500);

int32_t ControlGroupKeys::groupOf(sf::Keyboard::Key key)
{
	if(key >= sf::Keyboard::Num1 && key <= sf::Keyboard::Num9)
		return Order::firstGroup + (key - sf::Keyboard::Num1);
	if(key >= sf::Keyboard::Numpad1 && key <= sf::Keyboard::Numpad9)
		return Order::firstGroup + (key - sf::Keyboard::Numpad1);
	return 0;
}

bool ControlGroupKeys::centreOf(const Match &match, Side side, int32_t group, sf::Vector2f &centre)
{
	if(group < Order::firstGroup || group > Order::lastGroup)
		return false;
	// Each group has the bit of its own number in a piece's mask: group 3 is tested with 8.
	const uint16_t bit = static_cast<uint16_t>(1u << group);
	// The span starts inside out, so the first piece found sets all four edges, and right stays -1
	// when there is none.
	int32_t left = Board::width, top = Board::height, right = -1, bottom = -1;
	for(const Piece &piece : match.pieces())
		if(!piece.dead && piece.side == side && (piece.groups & bit) != 0)
		{
			left = std::min(left, piece.x);
			top = std::min(top, piece.y);
			right = std::max(right, piece.x);
			bottom = std::max(bottom, piece.y);
		}
	if(right < 0)
		return false;
	// The middle of the span's cells, not of their corners.
	centre = sf::Vector2f((left + right + 1) / 2.f, (top + bottom + 1) / 2.f);
	return true;
}

bool ControlGroupKeys::pressAgain(int32_t group, sf::Time now)
{
	const bool again = group == lastGroup && now - lastPress <= doublePress;
	// Forgetting the group after a double press keeps presses from chaining: at 0, 400 and 800 ms
	// the answers are false, true, false.
	lastGroup = again ? 0 : group;
	lastPress = now;
	return again;
}
