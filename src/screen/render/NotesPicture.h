#pragma once

#include "screen/render/FastCopy.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <functional>

// A NotesPicture keeps the overview's notes on the panel painted once, into
// a picture of the window's right strip, and puts them back every frame with
// one draw: the software renderer pays far more for a dozen small texts each
// frame than for copying a few small rectangles.
//
// The notes are painted the usual way onto a see-through picture, and only
// the rectangles they cover are copied back, without blending. Each of those
// must be opaque all over (a badge's or tag's rim and fill, with its coin and
// letters inside): then every pixel copied is the one that drawing the notes
// straight onto the window leaves.
class NotesPicture {
public:
	// The picture covers the strip of the window's right 256 columns, top to
	// bottom. Its width is a power of two and its height the window's, so
	// that the renderer places every corner exactly as far from the strip's
	// edges as the window places it: the same pixels are covered, down to a
	// coin's slanted edges.
	explicit NotesPicture(sf::Vector2u windowSize);

	// Whether the target is a window of that size showing its pixels one to
	// one, as the strip was laid out for. Other targets take the notes the
	// usual way.
	bool fits(const sf::RenderTarget &target) const;

	// Paints the picture anew by that draw, and keeps the rectangles to copy
	// (triangles in window pixels). False when no fast copy can be had here
	// or a rectangle leaves the strip: the notes are then to be drawn the
	// usual way.
	bool paint(const std::function<void(sf::RenderTarget &)> &drawNotes, const sf::VertexArray &rectangles);
	// Copies the rectangles painted last onto the target.
	void draw(sf::RenderTarget &target) const;

private:
	bool makeCanvas();

private:
	sf::Vector2u window;
	sf::IntRect area;
	// -1 until the picture was first made, then whether it could be.
	int canvasMade = -1;
	sf::RenderTexture canvas;
	FastCopy copy;
	// Set once the copy could not be made: without shaders it never can.
	bool copyRefused = false;
	sf::VertexArray copied;
};
