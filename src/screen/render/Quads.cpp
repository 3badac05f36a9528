/*
 * Both functions append to the caller's array, six vertices for each rectangle that survives
 * clipping, in the order sf::Triangles needs; addOutline builds its frame from four addRect calls,
 * so each band is clipped on its own.
 */
#include "screen/render/Quads.h"

#include <algorithm>

void Quads::addRect(sf::VertexArray &vertices, const sf::FloatRect &rect, sf::Color colour, const sf::FloatRect &clip)
{
	const float left = std::max(rect.left, clip.left);
	const float top = std::max(rect.top, clip.top);
	const float right = std::min(rect.left + rect.width, clip.left + clip.width);
	const float bottom = std::min(rect.top + rect.height, clip.top + clip.height);
	// Touching edges count as no overlap: a rectangle from x 0 to 10 against a clip starting at 10
	// gives left 10 and right 10, and adds nothing.
	if(left >= right || top >= bottom)
		return;
	const sf::Vertex topLeft(sf::Vector2f(left, top), colour);
	const sf::Vertex topRight(sf::Vector2f(right, top), colour);
	const sf::Vertex bottomLeft(sf::Vector2f(left, bottom), colour);
	const sf::Vertex bottomRight(sf::Vector2f(right, bottom), colour);
	vertices.append(topLeft);
	vertices.append(bottomLeft);
	vertices.append(topRight);
	vertices.append(topRight);
	vertices.append(bottomLeft);
	vertices.append(bottomRight);
}

void Quads::addOutline(sf::VertexArray &vertices, const sf::FloatRect &rect, float thickness, sf::Color colour,
	const sf::FloatRect &clip)
{
	const float t = thickness;
	const float right = rect.left + rect.width;
	const float bottom = rect.top + rect.height;
	// The top and bottom bands take the corners.
	addRect(vertices, sf::FloatRect(rect.left - t, rect.top - t, rect.width + 2.f * t, t), colour, clip);
	addRect(vertices, sf::FloatRect(rect.left - t, bottom, rect.width + 2.f * t, t), colour, clip);
	// The side bands keep the rectangle's own height, so no corner is drawn twice, which would
	// show in a translucent colour.
	addRect(vertices, sf::FloatRect(rect.left - t, rect.top, t, rect.height), colour, clip);
	addRect(vertices, sf::FloatRect(right, rect.top, t, rect.height), colour, clip);
}
