/*
 * Places and scales the board's sprite in the window and turns window points back into cells. The
 * sprite's position and the zoom level together are the view: zooming and scrolling change them
 * and end in clampToArea, while visibleCells and cellAt only read them.
 */
#include "board/Board.h"

#include "app/KeyState.h"
#include "app/WindowSize.h"

#include <algorithm>

void Board::zoomAt(int32_t change, int32_t windowX, int32_t windowY)
{
	// Widened so that any wheel delta clamps instead of overflowing.
	int64_t level = std::clamp<int64_t>(static_cast<int64_t>(zoom) + change, 0, zoomLevels - 1);
	// Taken while zoom still holds the old level. If the factor doubles, k is 2: with the mouse at
	// 100 and the sprite at -50, the new position is 100 - 150 * 2 = -200, which keeps the point
	// in place until the clamp.
	float k = static_cast<float>(zoomFactors[level]) / static_cast<float>(zoomFactors[zoom]);

	// Keep the board point under the mouse where it is.
	sf::Vector2f position = sprite.getPosition();
	float px = static_cast<float>(windowX);
	float py = static_cast<float>(windowY);
	sprite.setPosition(px - (px - position.x) * k, py - (py - position.y) * k);

	zoom = static_cast<int32_t>(level);
	float f = static_cast<float>(zoomFactors[zoom]);
	sprite.setScale(f, f);
	clampToArea();
}

void Board::moveBy(float dx, float dy)
{
	// The distance is in cells, so a scroll step covers as much board at every zoom.
	float f = static_cast<float>(zoomFactor());
	sprite.move(dx * f, dy * f);
	clampToArea();
}

void Board::clampToArea()
{
	sf::FloatRect bounds = sprite.getGlobalBounds();
	sf::Vector2f position = sprite.getPosition();
	float right = static_cast<float>(boardArea.left + boardArea.width);
	float bottom = static_cast<float>(boardArea.top + boardArea.height);

	// With the area's right edge at 800, a sprite 1600 wide at -900 ends at 700 and is pulled to
	// -800.
	if(bounds.left > 0.f)
		position.x = 0.f;
	else if(bounds.left + bounds.width < right)
		position.x = right - bounds.width;
	if(bounds.top > 0.f)
		position.y = 0.f;
	else if(bounds.top + bounds.height < bottom)
		position.y = bottom - bounds.height;
	sprite.setPosition(position);
}

sf::FloatRect Board::visibleCells() const
{
	float f = static_cast<float>(zoomFactor());
	sf::Vector2f position = sprite.getPosition();
	return sf::FloatRect(-position.x / f, -position.y / f,
		static_cast<float>(windowSize.x) / f, static_cast<float>(windowSize.y) / f);
}

// Fractions are kept and nothing is clamped: a point beyond the board gives a cell outside it.
sf::Vector2f Board::cellAt(float windowX, float windowY) const
{
	float f = static_cast<float>(zoomFactor());
	sf::Vector2f position = sprite.getPosition();
	return sf::Vector2f((windowX - position.x) / f, (windowY - position.y) / f);
}

void Board::scrollByKeyboard()
{
	// The board moves opposite to the view: Up brings row 0 into sight.
	if(keyIsPressed(sf::Keyboard::Up) || keyIsPressed(sf::Keyboard::W))
		moveBy(0.f, scrollStep);
	// Tested apart from Up, so opposite keys cancel out, except at the top edge, where Up is
	// clamped away first.
	if(keyIsPressed(sf::Keyboard::Down) || keyIsPressed(sf::Keyboard::S))
		moveBy(0.f, -scrollStep);
	if(keyIsPressed(sf::Keyboard::Left) || keyIsPressed(sf::Keyboard::A))
		moveBy(scrollStep, 0.f);
	if(keyIsPressed(sf::Keyboard::Right) || keyIsPressed(sf::Keyboard::D))
		moveBy(-scrollStep, 0.f);
}

void Board::scrollByEdges(int32_t mouseX, int32_t mouseY)
{
	int64_t w = windowSize.x;
	int64_t h = windowSize.y;
	// A mouse left of the window, at a negative x, scrolls too.
	if(mouseX < edgeMargin)
		moveBy(scrollStep, 0.f);
	else if(mouseX > w - edgeMargin)
		moveBy(-scrollStep, 0.f);
	if(mouseY < edgeMargin)
		moveBy(0.f, scrollStep);
	else if(mouseY > h - edgeMargin)
		moveBy(0.f, -scrollStep);
}
