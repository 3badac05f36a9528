#include "screen/render/OverlayPicture.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>

namespace {
	// Two triangles over the rectangle, each corner showing the picture
	// pixel at the same offset into the part: the picture is copied one to
	// one, as the sprite lays it.
	void addRectangle(sf::VertexArray &vertices, const sf::IntRect &shown, const sf::IntRect &part)
	{
		const float left = static_cast<float>(shown.left), top = static_cast<float>(shown.top);
		const float right = left + shown.width, bottom = top + shown.height;
		const sf::Vector2f offset(static_cast<float>(part.left), static_cast<float>(part.top));
		const sf::Vector2f corners[] = {{left, top}, {left, bottom}, {right, top}, {right, top}, {left, bottom},
			{right, bottom}};
		for(const sf::Vector2f &corner : corners)
			vertices.append(sf::Vertex(corner, corner + offset));
	}

	// Where the part is cut, along one axis: its start, the given lines
	// that fall inside it, its end.
	std::vector<int> cuts(int length, std::initializer_list<int> lines)
	{
		std::vector<int> at = {0};
		for(int line : lines)
			if(line > at.back() && line < length)
				at.push_back(line);
		at.push_back(length);
		return at;
	}
}

OverlayPicture::OverlayPicture(const sf::IntRect &inner, int seam)
	: inner(inner), seam(seam)
{
}

void OverlayPicture::load(const std::string &path)
{
	sf::Image image;
	if(image.loadFromFile(path) && picture.loadFromImage(image))
	{
		const sf::Uint8 *pixels = image.getPixelsPtr();
		const size_t count = static_cast<size_t>(image.getSize().x) * image.getSize().y;
		alphas.resize(count);
		for(size_t i = 0; i < count; ++i)
			alphas[i] = pixels[4 * i + 3];
		copy.load(image.getSize().x, image.getSize().y, pixels);
	}
	sprite.setTexture(picture, true);
	sprite.setPosition(0.f, 0.f);
	showPart(sprite.getTextureRect());
}

void OverlayPicture::showPart(const sf::IntRect &part)
{
	sprite.setTextureRect(part);
	copied.clear();
	copied.setPrimitiveType(sf::Triangles);
	blended.clear();
	blended.setPrimitiveType(sf::Triangles);
	notHiding.clear();

	// A part reaching past the picture shows the texture's edge repeated,
	// which no rectangle tells: it is drawn whole.
	const sf::Vector2u size = picture.getSize();
	const bool inside = part.left >= 0 && part.top >= 0 && part.width > 0 && part.height > 0
		&& static_cast<unsigned>(part.left + part.width) <= size.x
		&& static_cast<unsigned>(part.top + part.height) <= size.y;
	if(!inside)
	{
		if(part.width > 0 && part.height > 0)
		{
			addRectangle(blended, sf::IntRect(0, 0, part.width, part.height), part);
			notHiding.push_back(sf::IntRect(0, 0, part.width, part.height));
		}
		return;
	}

	const std::vector<int> xs = cuts(part.width, {inner.left + inner.width, seam});
	const std::vector<int> ys = cuts(part.height, {inner.top + inner.height});
	for(size_t i = 0; i + 1 < xs.size(); ++i)
		for(size_t j = 0; j + 1 < ys.size(); ++j)
		{
			const sf::IntRect shown(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
			bool clear = true, opaque = true;
			for(int y = shown.top; y < shown.top + shown.height; ++y)
			{
				const uint8_t *row = &alphas[static_cast<size_t>(part.top + y) * size.x + part.left];
				for(int x = shown.left; x < shown.left + shown.width; ++x)
				{
					clear = clear && row[x] == 0;
					opaque = opaque && row[x] == 255;
				}
			}
			// Blending leaves the window as it was under a see-through
			// pixel, and puts an opaque one as it is.
			if(opaque)
				addRectangle(copied, shown, part);
			else if(!clear)
				addRectangle(blended, shown, part);
			if(!opaque)
				notHiding.push_back(shown);
		}
}

void OverlayPicture::draw(sf::RenderTarget &target) const
{
	if(picture.getSize().x == 0)
		return;
	if(copy.ready())
		target.draw(copied, copy.states(sf::BlendNone));
	else
	{
		// Opaque: blending would only copy them, at a cost.
		sf::RenderStates states(sf::BlendNone);
		states.texture = &picture;
		target.draw(copied, states);
	}
	sf::RenderStates states(sf::BlendAlpha);
	states.texture = &picture;
	target.draw(blended, states);
}

void OverlayPicture::drawPlainly(sf::RenderTarget &target) const
{
	// A picture that did not load shows nothing, whatever part is asked for.
	if(picture.getSize().x > 0)
		target.draw(sprite, sf::RenderStates::Default);
}

bool OverlayPicture::hides(const sf::FloatRect &area) const
{
	return hidesBut(area, false);
}

bool OverlayPicture::hidesAroundInner(const sf::FloatRect &area) const
{
	return hidesBut(area, true);
}

bool OverlayPicture::hidesBut(const sf::FloatRect &area, bool innerAside) const
{
	if(picture.getSize().x == 0)
		return false;
	const sf::IntRect part = sprite.getTextureRect();
	if(area.left < 0.f || area.top < 0.f || area.left + area.width > part.width
		|| area.top + area.height > part.height)
		return false;
	for(const sf::IntRect &rectangle : notHiding)
		if(!(innerAside && rectangle == inner) && area.intersects(sf::FloatRect(rectangle)))
			return false;
	return true;
}
