#pragma once

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/GlResource.hpp>

// FastCopy draws a picture that is copied as it is, without a tint: the
// board, the panel's opaque rectangles, the layer of pieces at the widest
// zoom. Mesa's software renderer, which many players' machines fall back on,
// copies such a picture several times faster when the shader only fetches
// the picture's pixel and the picture is stored in the window's own byte
// order (blue, green, red, alpha). So FastCopy keeps a copy of the picture
// stored that way, of the same size, and a shader that only fetches.
//
// Only that shader may draw the copy: the same renderer blends a picture
// stored in that order wrongly through its usual way (it paints it white).
// The picture itself is left to the usual way, untouched.
class FastCopy : private sf::GlResource {
public:
	FastCopy();

	// The copy of a picture of that size and those pixels, given row by
	// row, red, green, blue, alpha. False, and nothing to draw with, when
	// shaders are missing or the copy cannot be made.
	bool load(unsigned width, unsigned height, const sf::Uint8 *pixels);
	// New pixels for the copy, of the size it was loaded with.
	void update(const sf::Uint8 *pixels);
	// The same for a band of whole rows only, from row top on, given row by
	// row, red first.
	void updateRows(unsigned top, unsigned rows, const sf::Uint8 *pixels);
	// The same for a band of whole rows only, from row top on, given row
	// by row in the window's order, blue first, while the target that draws
	// the copy next is the active one: nothing to turn around, and no flush
	// that would cut the frame being drawn in two. A picture that changed in
	// a few rows need not be handed over whole.
	void updateRowsInWindowOrder(unsigned top, unsigned rows, const sf::Uint8 *pixels);

	bool ready() const { return isReady; }
	// The copy, for a sprite: a sprite draws with its own texture.
	const sf::Texture &texture() const { return copy; }
	// The states that draw the copy through the shader, blended or not, for
	// vertices whose texture coordinates point into the picture.
	sf::RenderStates states(const sf::BlendMode &blending) const;

private:
	// Binds the copy in the active context; returns the texture bound
	// before, to bind back.
	int bindCopy() const;

private:
	sf::Shader shader;
	sf::Texture copy;
	bool isReady = false;
};
