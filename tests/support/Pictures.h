#pragma once

// Comparing pictures read back from a render target. The comparisons read
// the pixel buffers directly: a frame compared pixel by pixel through
// sf::Image::getPixel costs seconds in the sanitizer build, and the frame
// tests compare hundreds of them.

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <cstdint>
#include <cstring>

namespace test {
	// The area's pixels that differ between the two pictures, which are at
	// least as large as the area reaches.
	inline int differingPixels(const sf::Image &a, const sf::Image &b, const sf::IntRect &area)
	{
		const sf::Uint8 *first = a.getPixelsPtr();
		const sf::Uint8 *second = b.getPixelsPtr();
		const size_t rowA = 4u * a.getSize().x, rowB = 4u * b.getSize().x;
		int count = 0;
		for(int y = area.top; y < area.top + area.height; ++y)
		{
			const sf::Uint8 *p = first + static_cast<size_t>(y) * rowA + 4u * static_cast<size_t>(area.left);
			const sf::Uint8 *q = second + static_cast<size_t>(y) * rowB + 4u * static_cast<size_t>(area.left);
			const size_t bytes = 4u * static_cast<size_t>(area.width);
			// Most rows are the same: one comparison of the row settles them.
			if(std::memcmp(p, q, bytes) == 0)
				continue;
			for(size_t i = 0; i < bytes; i += 4)
				count += std::memcmp(p + i, q + i, 4) != 0;
		}
		return count;
	}

	// Every pixel of two pictures of one size.
	inline int differingPixels(const sf::Image &a, const sf::Image &b)
	{
		return differingPixels(a, b,
			sf::IntRect(0, 0, static_cast<int>(a.getSize().x), static_cast<int>(a.getSize().y)));
	}
}
