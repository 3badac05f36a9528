#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/VertexArray.hpp>

// Plain coloured rectangles added to one batch of triangles, so that many
// marks cost one draw call. Each is cut to a clip rectangle first: marks over
// the board must never spill onto the panel drawn around it.
namespace Quads {
	// The rectangle's part inside the clip, as two triangles; nothing when
	// they do not overlap.
	void addRect(sf::VertexArray &vertices, const sf::FloatRect &rect, sf::Color colour, const sf::FloatRect &clip);
	// A frame of that thickness just outside the rectangle.
	void addOutline(sf::VertexArray &vertices, const sf::FloatRect &rect, float thickness, sf::Color colour,
		const sf::FloatRect &clip);
}
