#include "screen/graphs/GraphLine.h"

#include <algorithm>
#include <cmath>

namespace {
	// The line's value at time t, straight between the points either side;
	// next is the first point past the last time asked, moved on as time
	// goes on.
	double valueAt(const std::vector<GraphLine::Point> &points, double t, size_t &next)
	{
		while(next < points.size() && points[next].step <= t)
			++next;
		if(next == 0)
			return static_cast<double>(points.front().value);
		if(next == points.size())
			return static_cast<double>(points.back().value);
		const GraphLine::Point &a = points[next - 1], &b = points[next];
		const double share = (t - a.step) / static_cast<double>(b.step - a.step);
		return static_cast<double>(a.value) + share * static_cast<double>(b.value - a.value);
	}

	double rowFor(double value, const sf::IntRect &box, int64_t top)
	{
		const double span = box.height - 2;
		const double clamped = std::min(std::max(value, 0.0), static_cast<double>(top));
		return box.top + span - clamped / static_cast<double>(top) * span;
	}

	sf::IntRect column(int left, double high, double low, const sf::IntRect &box)
	{
		const int top = static_cast<int>(std::floor(high));
		const int bottom = static_cast<int>(std::floor(low)) + 2;
		return sf::IntRect(left, top, 1, std::min(bottom, box.top + box.height) - top);
	}
}

float GraphLine::rowOf(int64_t value, const sf::IntRect &box, int64_t top)
{
	return static_cast<float>(std::floor(rowFor(static_cast<double>(value), box, std::max<int64_t>(top, 1))));
}

std::vector<sf::IntRect> GraphLine::columns(const std::vector<Point> &points, const sf::IntRect &box,
	int32_t lastStep, int64_t top, int32_t firstStep)
{
	std::vector<sf::IntRect> rects;
	if(points.empty() || box.width <= 0 || box.height < 2)
		return rects;
	top = std::max<int64_t>(top, 1);
	// A match just begun, or a record just started, is one point at the
	// left edge.
	if(lastStep <= firstStep)
	{
		const double row = rowFor(static_cast<double>(points.back().value), box, top);
		rects.push_back(column(box.left, row, row, box));
		return rects;
	}
	size_t next = 0;
	size_t inside = 0;
	for(int c = 0; c < box.width; ++c)
	{
		const double t0 = firstStep + static_cast<double>(lastStep - firstStep) * c / box.width;
		const double t1 = firstStep + static_cast<double>(lastStep - firstStep) * (c + 1) / box.width;
		const double start = valueAt(points, t0, next);
		double low = start, high = start;
		// Every point of this stretch, so that no peak between two columns'
		// edges is lost.
		inside = std::max(inside, next);
		while(inside < points.size() && points[inside].step < t1)
		{
			low = std::min(low, static_cast<double>(points[inside].value));
			high = std::max(high, static_cast<double>(points[inside].value));
			++inside;
		}
		size_t ahead = next;
		const double end = valueAt(points, t1, ahead);
		low = std::min(low, end);
		high = std::max(high, end);
		rects.push_back(column(box.left + c, rowFor(high, box, top), rowFor(low, box, top), box));
	}
	return rects;
}
