#include "screen/board/SpriteSheet.h"

#include "screen/board/BoardView.h"

#include <algorithm>

int spriteRowTop(int zoomLevel, Side side)
{
	int top = 0;
	for(int level = 0; level < zoomLevel; ++level)
		top += 2 * BoardView::zoomFactors[level];
	return side == Side::Black ? top : top + BoardView::zoomFactors[zoomLevel];
}

sf::IntRect spriteRect(int zoomLevel, Side side, int32_t spritePosition)
{
	int f = BoardView::zoomFactors[zoomLevel];
	// Any position off the sheet shows the sheet's edge column, since the
	// texture clamps to its edge; a far one is held to a range where the sum
	// and its float stay exact.
	const int64_t farOutside = int64_t(1) << 24;
	int64_t left = std::clamp<int64_t>(int64_t(spritePosition) * f, -farOutside, farOutside);
	return sf::IntRect(static_cast<int>(left), spriteRowTop(zoomLevel, side), f, f);
}

