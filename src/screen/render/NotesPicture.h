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

	// What the notes show changed: the next draw paints the picture anew.
	void changed() { painted = false; }
	// Copies the notes' rectangles (triangles in window pixels) from the
	// picture onto the target, painting the picture anew by drawNotes first
	// when they changed. False, with nothing drawn, where the picture cannot
	// serve: a target it does not fit, no fast copy here, or a rectangle
	// that leaves the strip. The caller then draws the notes the usual way.
	bool draw(sf::RenderTarget &target, const std::function<void(sf::RenderTarget &)> &drawNotes,
		const sf::VertexArray &rectangles) const;
	// Whether the last draw copied the notes from the picture.
	bool drewLast() const { return drew; }

private:
	bool paint(const std::function<void(sf::RenderTarget &)> &drawNotes, const sf::VertexArray &rectangles) const;
	bool makeCanvas() const;

private:
	sf::Vector2u window;
	sf::IntRect area;
	// The picture, painted when drawn: GPU state, made at the first paint.
	enum class Canvas { Unmade, Made, Refused };
	mutable Canvas canvasState = Canvas::Unmade;
	mutable sf::RenderTexture canvas;
	mutable FastCopy copy;
	// Set once the copy could not be made: without shaders it never can.
	mutable bool copyRefused = false;
	mutable sf::VertexArray copied;
	// Whether the picture holds the notes as they are now, and whether the
	// last draw copied them from it.
	mutable bool painted = false;
	mutable bool drew = false;
};
