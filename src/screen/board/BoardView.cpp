/*
 * Keeps the board's place as one sprite, whose scale is the zoom factor and whose position is the
 * window point of cell (0, 0). Zooming, placing and moving change the sprite and then clamp it,
 * while the cell conversions invert the mapping: cell = (window - position) / factor. The zoom
 * level and the sprite's scale must change together, since conversions read the level and drawing
 * reads the scale.
 */
#include "screen/board/BoardView.h"

#include "screen/KeyState.h"
#include "screen/ScreenLayout.h"
#include "screen/WindowSize.h"

#include <algorithm>
#include <cmath>
#include <utility>

BoardView::BoardView()
{
	sprite.setTextureRect(sf::IntRect(0, 0, Board::width, Board::height));
	sprite.setScale(static_cast<float>(zoomFactors[0]), static_cast<float>(zoomFactors[0]));
}

void BoardView::zoomAt(int32_t change, int32_t windowX, int32_t windowY)
{
	// Widened so that any wheel delta clamps instead of overflowing.
	int64_t level = std::clamp<int64_t>(static_cast<int64_t>(zoom) + change, 0, zoomLevels - 1);
	float k = static_cast<float>(zoomFactors[level]) / static_cast<float>(zoomFactors[zoom]);

	// Keep the board point under the mouse where it is.
	sf::Vector2f position = sprite.getPosition();
	float px = static_cast<float>(windowX);
	float py = static_cast<float>(windowY);
	// With the mouse at 100, the corner at 20 and the factor going from 2 to 4, k is 2 and the
	// corner moves to 100 - 80 * 2 = -60. The mouse is over cell 40 before and after, unless the
	// clamp then shifts the board.
	sprite.setPosition(px - (px - position.x) * k, py - (py - position.y) * k);

	zoom = static_cast<int32_t>(level);
	float f = static_cast<float>(zoomFactors[zoom]);
	sprite.setScale(f, f);
	clampToArea();
}

void BoardView::place(int32_t level, sf::Vector2f corner)
{
	zoom = std::clamp(level, 0, zoomLevels - 1);
	const float f = static_cast<float>(zoomFactors[zoom]);
	sprite.setScale(f, f);
	sprite.setPosition(corner);
	clampToArea();
}

void BoardView::moveBy(float dx, float dy)
{
	// The distance is in cells: 1.8 cells at factor 2 is 3.6 pixels, which can leave the corner
	// off a whole pixel.
	float f = static_cast<float>(zoomFactor());
	sprite.move(dx * f, dy * f);
	clampToArea();
}

void BoardView::centreOn(sf::Vector2f cell)
{
	// With cell 200 in the middle and 230 wanted, the shift is -30, so the board moves 30 cells
	// left.
	const sf::Vector2f middle = cellAt(ScreenLayout::boardAreaWidth / 2.f, ScreenLayout::boardAreaHeight / 2.f);
	moveBy(middle.x - cell.x, middle.y - cell.y);
}

void BoardView::clampToArea()
{
	sf::FloatRect bounds = sprite.getGlobalBounds();
	sf::Vector2f position = sprite.getPosition();
	const sf::IntRect area = ScreenLayout::boardArea();
	float right = static_cast<float>(area.left + area.width);
	float bottom = static_cast<float>(area.top + area.height);

	// At factor 2 the board is 800 x 560, just the area's size, so any offset is brought back to
	// 0.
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

bool BoardView::onWholePixels() const
{
	const sf::Vector2f position = sprite.getPosition();
	return position.x == std::floor(position.x) && position.y == std::floor(position.y);
}

sf::Sprite BoardView::placementWithin(const sf::FloatRect &area) const
{
	// Off whole pixels a pixel's middle may fall on a cell's edge, and the
	// cut-down board could show it the cell across the edge.
	if(!onWholePixels())
		return sprite;
	const sf::Vector2f position = sprite.getPosition();
	const float f = static_cast<float>(zoomFactor());
	auto cells = [f](float from, float to, float origin, int count) {
		const float end = static_cast<float>(count);
		// Rounding outwards keeps cells that are only partly inside: with origin -5, factor 4 and
		// an area from 0 to 10, first is 1 and last is 4. An area beyond the board gives an empty
		// range, as last is never below first.
		float first = std::clamp(std::floor((from - origin) / f), 0.f, end);
		float last = std::clamp(std::ceil((to - origin) / f), first, end);
		return std::make_pair(static_cast<int>(first), static_cast<int>(last));
	};
	auto [left, right] = cells(area.left, area.left + area.width, position.x, Board::width);
	auto [top, bottom] = cells(area.top, area.top + area.height, position.y, Board::height);
	sf::Sprite cut(sprite);
	cut.setTextureRect(sf::IntRect(left, top, right - left, bottom - top));
	// Shifted by the cells cut off, so the remaining ones stay where they were in the window.
	cut.setPosition(position.x + f * left, position.y + f * top);
	return cut;
}

sf::FloatRect BoardView::visibleCells() const
{
	float f = static_cast<float>(zoomFactor());
	sf::Vector2f position = sprite.getPosition();
	// Spans the whole window, not just the board area, and is not held to the board's edges.
	return sf::FloatRect(-position.x / f, -position.y / f,
		static_cast<float>(windowSize.x) / f, static_cast<float>(windowSize.y) / f);
}

sf::Vector2f BoardView::cellAt(float windowX, float windowY) const
{
	float f = static_cast<float>(zoomFactor());
	sf::Vector2f position = sprite.getPosition();
	return sf::Vector2f((windowX - position.x) / f, (windowY - position.y) / f);
}

void BoardView::scrollByKeyboard()
{
	// The board moves opposite to the view: Up brings row 0 into sight.
	if(keyIsPressed(sf::Keyboard::Up) || keyIsPressed(sf::Keyboard::W))
		moveBy(0.f, scrollStep);
	if(keyIsPressed(sf::Keyboard::Down) || keyIsPressed(sf::Keyboard::S))
		moveBy(0.f, -scrollStep);
	if(keyIsPressed(sf::Keyboard::Left) || keyIsPressed(sf::Keyboard::A))
		moveBy(scrollStep, 0.f);
	if(keyIsPressed(sf::Keyboard::Right) || keyIsPressed(sf::Keyboard::D))
		moveBy(-scrollStep, 0.f);
}

void BoardView::scrollByEdges(int32_t mouseX, int32_t mouseY)
{
	// Signed and wide, so that in a window narrower than the margin the subtraction goes negative
	// instead of wrapping round.
	int64_t w = windowSize.x;
	int64_t h = windowSize.y;
	if(mouseX < edgeMargin)
		moveBy(scrollStep, 0.f);
	else if(mouseX > w - edgeMargin)
		moveBy(-scrollStep, 0.f);
	if(mouseY < edgeMargin)
		moveBy(0.f, scrollStep);
	else if(mouseY > h - edgeMargin)
		moveBy(0.f, -scrollStep);
}
