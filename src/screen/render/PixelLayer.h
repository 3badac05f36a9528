#pragma once

#include "screen/render/FastCopy.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A PixelLayer is a picture painted on the CPU, pixel by pixel, and handed to
// the renderer to be drawn in one go: the board picture, the layer of pieces
// at the widest zoom, the overview's map card and its layer of selection
// frames. Mesa's software renderer, which many players' machines draw with,
// pays for every pixel handed over and copies a picture stored in the
// window's byte order through FastCopy several times faster, so the layer
// keeps the two tricks its painters would otherwise each write again:
//
// - The way the picture reaches the renderer, through the fast copy or a
//   plain texture, is chosen once, when the layer is made. The painter reads
//   from the layer where each colour goes in a pixel (blue first for the fast
//   copy, red first for a plain texture) and nothing else ever asks.
// - Only the rows that changed are handed over: the painter says which, or
//   the layer finds them by comparing with what the renderer holds.
//
// Pixels are handed over when the layer is drawn, in the context that draws
// them, without a flush that would cut the frame being drawn in two; a layer
// read back by tests between frames (the board picture) hands them over at
// once instead.
class PixelLayer {
public:
	// What the layer may draw through.
	enum class Textures {
		// The fast copy, or where it cannot be had, a plain texture.
		FastCopyOrPlain,
		// The fast copy alone: where it cannot be had the owner draws its
		// picture another way.
		FastCopyOnly,
		// A plain texture always, and the fast copy besides where it can be
		// had, the picture red first: a picture that each frame draws one
		// way or the other (the board, whose fast copy is exact only on whole
		// pixels).
		PlainAndFastCopy,
		// A plain texture alone, the picture red first: the plain way that
		// the others are checked against.
		PlainOnly,
	};
	// How the picture reaches the renderer, chosen once by make().
	enum class Way {
		Undecided,
		FastCopy,
		PlainTexture,
		// Neither: a layer of the fast copy alone where it cannot be had.
		None,
	};
	// Where each colour lies among a pixel's four bytes.
	struct Order {
		int red;
		int green;
		int blue;
		int alpha;
	};

	// A picture of that size (whole pixels, row by row, four bytes a pixel),
	// drawn through that many textures in turn: the software renderer waits
	// for the frames still drawing with a texture before it takes new pixels
	// for it, so a picture that changes often is better drawn from two.
	PixelLayer(sf::Vector2u size, Textures textures, int copies = 1);

	// Makes the picture, see-through black, and its textures, and chooses the
	// way, once; later calls only tell the way. Needs a graphics context.
	Way make();
	Way way() const { return chosen; }
	// Whether the picture is drawn through the fast copy. Before make(), no.
	bool copied() const { return chosen == Way::FastCopy; }
	Order order() const;
	// The colour as the picture stores it.
	void store(uint8_t *pixel, sf::Color colour) const;

	sf::Vector2u size() const { return pictureSize; }
	// The picture, empty until made; the painter changes it and then says
	// which rows it changed.
	std::vector<uint8_t> &pixels() { return picture; }
	const std::vector<uint8_t> &pixels() const { return picture; }
	uint8_t *row(unsigned y) { return picture.data() + rowBytes * y; }

	// The painter changed the rows from first up to end; the next hand-over
	// takes them (and any changed before it and not yet handed over).
	void changedRows(int first, int end);
	void changedAll();
	// The painter changed the picture somewhere: the next hand-over takes the
	// rows that differ from what the texture it hands them to holds.
	void changedSomewhere();

	// Hands the changed rows over now, in the active context, to the next
	// texture in turn. The draws do it themselves before they draw.
	void handOver() const;

	// The part of the picture (in picture pixels) with its top-left corner
	// at the window point, blended so.
	void draw(sf::RenderTarget &target, sf::Vector2f at, const sf::IntRect &part,
		const sf::BlendMode &blending) const;
	// The sprite (whose texture rectangle points into the picture) with the
	// picture, blended so; through the plain texture when asked, or when the
	// layer has no fast copy.
	void draw(sf::RenderTarget &target, sf::Sprite sprite, const sf::BlendMode &blending, bool plainly) const;

	// The plain texture as last handed over, for a layer that has one.
	const sf::Texture &plainTexture() const { return textures[current]; }

private:
	void handOverRows(int index, int first, int end) const;
	// The band of rows that differ from what the texture holds, which then
	// holds them; empty when none differ.
	void differingRows(int index, int &first, int &end) const;

private:
	sf::Vector2u pictureSize;
	size_t rowBytes;
	Textures allowed;
	int copies;
	Way chosen = Way::Undecided;
	std::vector<uint8_t> picture;

	// What the renderer holds, handed over when drawn: GPU state.
	mutable std::array<std::unique_ptr<FastCopy>, 2> fastCopies;
	mutable std::array<sf::Texture, 2> textures;
	// The texture drawn last, and what each one holds when the layer compares.
	mutable int current = 0;
	mutable std::array<std::vector<uint8_t>, 2> held;
	// The rows changed and not yet handed over, or a comparison asked for.
	mutable int pendingFirst = 0;
	mutable int pendingEnd = 0;
	mutable bool compare = false;
};
