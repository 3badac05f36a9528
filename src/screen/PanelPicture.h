#pragma once

#include "screen/FastCopy.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The PanelPicture is the panel as the window shows it: a part of the panel
// picture laid at the window's top-left corner (the whole picture as loaded,
// one half of it once a side is shown), over the board and the pieces.
//
// The shipped picture is opaque around the board area and see-through over
// it. So the part is cut along the board area's edges and the halves' seam
// into rectangles, and each is painted by what it holds: a see-through one
// not at all, an opaque one copied without blending, any other blended as a
// sprite would blend it. Every pixel ends as the whole sprite would leave it.
class PanelPicture {
public:
	// A picture that does not load leaves an empty texture, and the panel
	// then paints nothing.
	void load(const std::string &path);
	// The part of the picture to show, in picture pixels.
	void showPart(const sf::IntRect &part);

	void draw(sf::RenderTarget &target) const;
	// The whole part as one blended sprite: the plain way, kept to check the
	// rectangles against.
	void drawPlainly(sf::RenderTarget &target) const;

	// True when draw paints every point of the window area that lies outside
	// the board area opaque, so that nothing drawn there before it shows.
	bool hidesAroundBoard(const sf::FloatRect &area) const;

	const sf::Texture &texture() const { return picture; }

private:
	sf::Texture picture;
	sf::Sprite sprite;
	FastCopy copy;
	// The picture's alpha, row by row: what each rectangle holds.
	std::vector<uint8_t> alphas;
	// The rectangles of the part, in window pixels, by how they are painted.
	sf::VertexArray copied;
	sf::VertexArray blended;
	// The rectangles outside the board area that are not opaque.
	std::vector<sf::IntRect> notHiding;
};
