#pragma once

#include "screen/render/FastCopy.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cstdint>
#include <string>
#include <vector>

// An OverlayPicture is a picture laid at the window's top-left corner over
// what is drawn before it: the panel (the whole picture as loaded, one half
// of it once a side is shown) over the board and the pieces, or the help
// picture over everything.
//
// The shipped panel is opaque around the board area and see-through over it,
// the help picture opaque. So the part shown is cut along the edges of an
// inner rectangle of the window (the board area) and along a seam column
// (where the panel's halves meet) into rectangles, and each is painted by
// what it holds: a see-through one not at all, an opaque one copied without
// blending, any other blended as a sprite would blend it. Every pixel ends
// as the whole sprite would leave it.
class OverlayPicture {
public:
	// Cut along the inner rectangle's edges and the seam column, in window
	// pixels.
	OverlayPicture(const sf::IntRect &inner, int seam);

	// A picture that does not load leaves an empty texture, and the overlay
	// then paints nothing.
	void load(const std::string &path);
	// The part of the picture to show, in picture pixels; the whole picture
	// until this is called.
	void showPart(const sf::IntRect &part);

	void draw(sf::RenderTarget &target) const;
	// The whole part as one blended sprite: the plain way, kept to check the
	// rectangles against.
	void drawPlainly(sf::RenderTarget &target) const;

	// True when draw paints every point of the window area opaque, so that
	// nothing drawn there before it shows.
	bool hides(const sf::FloatRect &area) const;
	// The same for the points of the area outside the inner rectangle.
	bool hidesAroundInner(const sf::FloatRect &area) const;

	const sf::Texture &texture() const { return picture; }

private:
	bool hidesBut(const sf::FloatRect &area, bool innerAside) const;

private:
	sf::IntRect inner;
	int seam;
	sf::Texture picture;
	sf::Sprite sprite;
	FastCopy copy;
	// The picture's alpha, row by row: what each rectangle holds.
	std::vector<uint8_t> alphas;
	// The rectangles of the part, in window pixels, by how they are painted.
	sf::VertexArray copied;
	sf::VertexArray blended;
	// The rectangles that are not opaque.
	std::vector<sf::IntRect> notHiding;
};
