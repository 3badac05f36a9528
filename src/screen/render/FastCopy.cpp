#include "screen/render/FastCopy.h"

#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <utility>
#include <vector>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace {
	// The picture's pixel as it is: the plain way multiplies it by the
	// vertices' white, which changes nothing.
	const char *const copyShader =
		"uniform sampler2D picture;\n"
		"void main()\n"
		"{\n"
		"	gl_FragColor = texture2D(picture, gl_TexCoord[0].xy);\n"
		"}\n";
}

FastCopy::FastCopy()
{
	if(sf::Shader::isAvailable() && shader.loadFromMemory(copyShader, sf::Shader::Fragment))
		shader.setUniform("picture", sf::Shader::CurrentTexture);
}

bool FastCopy::load(unsigned width, unsigned height, const sf::Uint8 *pixels)
{
	isReady = false;
	if(!shader.getNativeHandle() || width == 0 || height == 0 || !copy.create(width, height))
		return false;
	std::vector<sf::Uint8> swapped(pixels, pixels + static_cast<size_t>(width) * height * 4);
	for(size_t i = 0; i < swapped.size(); i += 4)
		std::swap(swapped[i], swapped[i + 2]);

	// The texture is stored anew in the window's order: an unsized format
	// with pixels in that order makes the renderer keep them so. A texture
	// the renderer had to widen to a power of two is left as it is.
	TransientContextLock lock;
	const GLint previous = bindCopy();
	GLint storedWidth = 0, storedHeight = 0;
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &storedWidth);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &storedHeight);
	isReady = static_cast<unsigned>(storedWidth) == width && static_cast<unsigned>(storedHeight) == height;
	if(isReady)
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, storedWidth, storedHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
			swapped.data());
	glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
	// Another context may draw the copy: it must see the new storage.
	glFlush();
	return isReady;
}

void FastCopy::update(const sf::Uint8 *pixels)
{
	// Given in red-first order, turned into the stored order on the way.
	if(isReady)
		copy.update(pixels);
}

void FastCopy::updateRows(unsigned top, unsigned rows, const sf::Uint8 *pixels)
{
	const sf::Vector2u size = copy.getSize();
	if(isReady && top < size.y && rows > 0)
		copy.update(pixels, size.x, std::min(rows, size.y - top), 0, top);
}

void FastCopy::updateRowsInWindowOrder(unsigned top, unsigned rows, const sf::Uint8 *pixels)
{
	const sf::Vector2u size = copy.getSize();
	if(!isReady || top >= size.y || rows == 0)
		return;
	rows = std::min(rows, size.y - top);
	TransientContextLock lock;
	const GLint previous = bindCopy();
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(top), static_cast<GLsizei>(size.x),
		static_cast<GLsizei>(rows), GL_BGRA, GL_UNSIGNED_BYTE, pixels);
	glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

int FastCopy::bindCopy() const
{
	// A render target keeps track of the texture it bound last and skips
	// binding it again: the caller binds that one back afterwards.
	GLint previous = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
	glBindTexture(GL_TEXTURE_2D, copy.getNativeHandle());
	return previous;
}

sf::RenderStates FastCopy::states(const sf::BlendMode &blending) const
{
	sf::RenderStates states(blending);
	states.texture = &copy;
	states.shader = &shader;
	return states;
}
