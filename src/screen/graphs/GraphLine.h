#pragma once

#include <SFML/Graphics/Rect.hpp>

#include <cstdint>
#include <vector>

// A GraphLine lays one side's values over a match into a plot box as whole
// pixels: for each pixel column, the rows the line through the samples
// passes in that column's stretch of time, two rows thick. A line of many
// more samples than columns keeps every peak; one of a few samples is drawn
// straight from each to the next. Everything is whole pixels, so the game's
// batch of rectangles and any other way of drawing them paint the same.
class GraphLine {
public:
	struct Point {
		int32_t step = 0;
		int64_t value = 0;
	};

	// The rectangles of the line in the box: time from firstStep (where
	// the record starts: 0, or the step of a save made before records were
	// kept) at its left edge to lastStep at its right one, values from 0 at
	// its bottom to top at its top. The points go in step order.
	static std::vector<sf::IntRect> columns(const std::vector<Point> &points, const sf::IntRect &box,
		int32_t lastStep, int64_t top, int32_t firstStep = 0);
	// The row of the value's upper pixel in the box: the line covers it and
	// the one below.
	static float rowOf(int64_t value, const sf::IntRect &box, int64_t top);
};
