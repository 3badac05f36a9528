/*
 * Keeps one fixed palette for each side and hands it out by reference, so nothing is copied and
 * the reference holds for the whole program.
 */
#include "Theme.h"

namespace {
	// Values go by position, in the field order of Theme; two colours swapped still compile.
	const Theme whiteTheme = {
		Side::White,
		sf::Color(232, 221, 194),
		sf::Color(241, 233, 212),
		sf::Color(190, 168, 128),
		sf::Color(251, 247, 236),
		sf::Color(250, 240, 214),
		sf::Color(214, 191, 146),
		sf::Color(112, 86, 52),
		sf::Color(38, 28, 18),
		sf::Color(98, 80, 60),
		sf::Color(132, 50, 28),
		sf::Color(74, 56, 34),
		sf::Color(176, 150, 108),
	};

	const Theme blackTheme = {
		Side::Black,
		sf::Color(33, 32, 37),
		sf::Color(45, 44, 51),
		sf::Color(78, 74, 88),
		sf::Color(20, 19, 23),
		sf::Color(86, 82, 98),
		sf::Color(52, 50, 60),
		sf::Color(10, 10, 12),
		sf::Color(238, 232, 218),
		sf::Color(170, 164, 152),
		sf::Color(222, 182, 98),
		sf::Color(12, 12, 14),
		sf::Color(96, 90, 106),
	};
}

const Theme &themeFor(Side side)
{
	return side == Side::White ? whiteTheme : blackTheme;
}
