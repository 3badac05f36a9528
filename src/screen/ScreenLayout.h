#pragma once

#include <SFML/Graphics/Rect.hpp>

// Where things lie in the window, in pixels: the one home of the numbers the
// panel, the input, the picture generator and the data checker share.
namespace ScreenLayout {
	constexpr unsigned windowWidth = 1024;
	constexpr unsigned windowHeight = 768;
	// The board is shown in the top-left 800 x 560; the panel picture covers
	// the rest, the strip at the right and the one at the bottom.
	constexpr int boardAreaWidth = 800;
	constexpr int boardAreaHeight = 560;
	// The panel picture holds two halves of this size side by side: White's,
	// then Black's.
	constexpr int panelHalfWidth = 1024;
	constexpr int panelHeight = 1024;

	// The texts drawn over the panel, all in one size.
	constexpr unsigned characterSize = 18;
	// The status texts at the bottom left, from the top: White's count,
	// Black's count, the player's money, the clock.
	constexpr float statusLeft = 0.f;
	constexpr float statusTops[] = {560.f, 600.f, 640.f, 680.f};
	// Six groups of three labels (behaviour, rate, block chance) at the right,
	// the king's group at the top.
	constexpr int labelGroups = 6;
	constexpr float labelColumn = 940.f;
	constexpr float groupTop = 72.f;
	constexpr float groupSpacing = 80.f;
	constexpr float lineSpacing = 26.f;

	// The rows kept free between two lines of words stacked over the top of
	// the board area (a notice, a message, "PAUSED", a warning), so that
	// neither covers the other.
	constexpr float wordsGap = 6.f;

	inline sf::IntRect boardArea()
	{
		return sf::IntRect(0, 0, boardAreaWidth, boardAreaHeight);
	}

	// Where the panel picture names what the board's tints mean, beside
	// their two swatches under the status texts ("Your side covers the
	// cell", "The enemy covers the cell"): a watcher's card covers these
	// words with the sides' names.
	inline sf::IntRect tintWords()
	{
		return sf::IntRect(28, 716, 222, 46);
	}

	// The card under the groups, to the bottom and right edges less the
	// panel's rim: the panel picture paints its emblem there, and the
	// overview's map covers it.
	inline sf::IntRect emblemCard()
	{
		const int top = static_cast<int>(groupTop + groupSpacing * labelGroups) + 4;
		return sf::IntRect(boardAreaWidth + 5, top, static_cast<int>(windowWidth) - boardAreaWidth - 8,
			static_cast<int>(windowHeight) - 4 - top);
	}
}
