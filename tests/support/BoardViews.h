#pragma once

#include "screen/board/BoardView.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace test {
	// A view at that level with the board's top-left corner at window point
	// (x, y), reached the way the wheel and the scrolling reach it: zoomed in
	// about the corner, then moved (a second move takes up any rounding). The
	// corner must be one the clamp allows.
	inline BoardView viewAt(int32_t level, float x, float y)
	{
		BoardView view;
		view.zoomAt(level, 0, 0);
		const float f = static_cast<float>(view.zoomFactor());
		for(int move = 0; move < 3 && view.position() != sf::Vector2f(x, y); ++move)
			view.moveBy((x - view.position().x) / f, (y - view.position().y) / f);
		EXPECT_EQ(view.zoomLevel(), level);
		EXPECT_TRUE(view.position() == sf::Vector2f(x, y)) << "the view cannot stand at (" << x << ", " << y
			<< ") at level " << level << ": it is at (" << view.position().x << ", " << view.position().y << ")";
		return view;
	}
}
