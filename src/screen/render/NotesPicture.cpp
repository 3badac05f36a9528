#include "screen/render/NotesPicture.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/View.hpp>

NotesPicture::NotesPicture(sf::Vector2u windowSize)
	: window(windowSize), area(static_cast<int>(windowSize.x) - 256, 0, 256, static_cast<int>(windowSize.y))
{
}

bool NotesPicture::fits(const sf::RenderTarget &target) const
{
	// The window's own view: the strip's corners then land where they were
	// painted. Any other would scale or shift the rectangles off whole pixels.
	const sf::View &view = target.getView();
	return target.getSize() == window
		&& view.getRotation() == 0.f && view.getViewport() == sf::FloatRect(0.f, 0.f, 1.f, 1.f)
		&& view.getSize() == sf::Vector2f(target.getSize())
		&& view.getCenter() == sf::Vector2f(target.getSize()) / 2.f;
}

bool NotesPicture::makeCanvas() const
{
	if(canvasState == Canvas::Unmade)
	{
		const sf::Vector2u size(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
		canvasState = canvas.create(size.x, size.y) ? Canvas::Made : Canvas::Refused;
		if(canvasState == Canvas::Made)
			canvas.setView(sf::View(sf::FloatRect(area)));
	}
	return canvasState == Canvas::Made;
}

bool NotesPicture::paint(const std::function<void(sf::RenderTarget &)> &drawNotes,
	const sf::VertexArray &rectangles) const
{
	copied.clear();
	copied.setPrimitiveType(sf::Triangles);
	const sf::FloatRect strip(area);
	const sf::Vector2f offset(strip.left, strip.top);
	for(size_t k = 0; k < rectangles.getVertexCount(); ++k)
	{
		const sf::Vector2f corner = rectangles[k].position;
		if(corner.x < strip.left || corner.y < strip.top || corner.x > strip.left + strip.width
			|| corner.y > strip.top + strip.height)
			return false;
		// The same corners as the notes drew, each showing the picture's
		// pixel at the same offset into the strip: copied one to one.
		copied.append(sf::Vertex(corner, corner - offset));
	}
	if(copyRefused || !makeCanvas())
		return false;

	canvas.clear(sf::Color::Transparent);
	drawNotes(canvas);
	canvas.display();
	const sf::Image image = canvas.getTexture().copyToImage();
	const sf::Vector2u size = image.getSize();
	// The first picture makes the copy; later ones only take new pixels.
	if(!copy.ready())
	{
		copyRefused = !copy.load(size.x, size.y, image.getPixelsPtr());
		return !copyRefused;
	}
	copy.update(image.getPixelsPtr());
	return true;
}

bool NotesPicture::draw(sf::RenderTarget &target, const std::function<void(sf::RenderTarget &)> &drawNotes,
	const sf::VertexArray &rectangles) const
{
	drew = false;
	if(!fits(target))
		return false;
	// A picture that could not be painted is tried again the next frame.
	if(!painted)
		painted = paint(drawNotes, rectangles);
	if(!painted)
		return false;
	drew = true;
	if(copied.getVertexCount() > 0)
		target.draw(copied, copy.states(sf::BlendNone));
	return true;
}
