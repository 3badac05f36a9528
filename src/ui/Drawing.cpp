// Painting one frame of a match, back to front.

#include "match/Game.h"

#include "board/Board.h"
#include "match/PiecePool.h"
#include "ui/SpriteSheet.h"

#include <SFML/Graphics/RenderTarget.hpp>

int spriteRowTop(int zoomLevel, Side side)
{
	int top = 0;
	for(int level = 0; level < zoomLevel; ++level)
		top += 2 * Board::zoomFactors[level];
	return side == Side::Black ? top : top + Board::zoomFactors[zoomLevel];
}

sf::IntRect spriteRect(int zoomLevel, Side side, int32_t spritePosition)
{
	int f = Board::zoomFactors[zoomLevel];
	return sf::IntRect(spritePosition * f, spriteRowTop(zoomLevel, side), f, f);
}

void Game::draw(sf::RenderTarget &target, sf::RenderStates) const
{
	if(!usable)
		return;
	const sf::RenderStates &states = sf::RenderStates::Default;
	target.draw(*board, states);
	drawPieces(target);
	if(selecting || ordering)
		target.draw(dragRectangle, states);
	target.draw(panelSprite, states);
	for(const sf::Text *text : {&blackCountText, &whiteCountText, &moneyText, &clockText})
		target.draw(*text, states);
	for(const auto *labels : {&behaviourLabels, &energyLabels, &blockLabels})
		for(const sf::Text &label : *labels)
			target.draw(label, states);
	for(const sf::RectangleShape &shape : buttonShapes)
		target.draw(shape, states);
	if(helpShown)
		target.draw(helpSprite, states);
	if(matchOver)
		target.draw(resultText, states);
}

// Calls visit(piece, sheet rectangle, window position) for every piece that
// is drawn, in drawing order: types in chess-set order, Black before White
// within a type, slots in order. The player's selected pieces blink, and
// pieces wholly outside the visible cells are skipped.
template <class Visit>
void Game::forEachDrawnPiece(Visit visit) const
{
	const int s = board->zoomFactor();
	const sf::Vector2f origin = board->sprite.getPosition();
	const sf::FloatRect visible = board->visibleCells();
	const bool blinkedOut = frameCount % 48 < 12;

	for(const std::unique_ptr<PieceType> &type : *chessSet)
		for(Side side : {Side::Black, Side::White})
		{
			const sf::IntRect rect = spriteRect(board->zoom, side, type->spritePosition);
			for(const Piece &piece : pool->pieces)
			{
				if(piece.dead || piece.type != type.get() || piece.side != side)
					continue;
				if(blinkedOut && piece.selected && piece.side == controlledSide)
					continue;
				// The square is s cells wide, as the picture test has always
				// been made; only a positive overlap counts.
				sf::FloatRect square(static_cast<float>(piece.x), static_cast<float>(piece.y),
					static_cast<float>(s), static_cast<float>(s));
				sf::FloatRect overlap;
				if(!square.intersects(visible, overlap) || overlap.width <= 0.f || overlap.height <= 0.f)
					continue;
				visit(rect, sf::Vector2f(origin.x + piece.x * s, origin.y + piece.y * s));
			}
		}
}

void Game::drawPieces(sf::RenderTarget &target) const
{
	// Two triangles per piece, drawn with the sheet in a single call: the same
	// pictures in the same order as one sprite per piece, at a fraction of
	// the cost when thousands of pieces are on the board.
	pieceVertices.setPrimitiveType(sf::Triangles);
	pieceVertices.clear();
	forEachDrawnPiece([this](const sf::IntRect &rect, const sf::Vector2f &at) {
		float w = static_cast<float>(rect.width);
		float h = static_cast<float>(rect.height);
		float u = static_cast<float>(rect.left);
		float v = static_cast<float>(rect.top);
		// Split along the same diagonal as a sprite's two triangles, so every
		// pixel comes out as the sprite would paint it.
		sf::Vertex topLeft(at, sf::Vector2f(u, v));
		sf::Vertex bottomLeft(sf::Vector2f(at.x, at.y + h), sf::Vector2f(u, v + h));
		sf::Vertex topRight(sf::Vector2f(at.x + w, at.y), sf::Vector2f(u + w, v));
		sf::Vertex bottomRight(sf::Vector2f(at.x + w, at.y + h), sf::Vector2f(u + w, v + h));
		for(const sf::Vertex &vertex : {topLeft, bottomLeft, topRight, bottomLeft, topRight, bottomRight})
			pieceVertices.append(vertex);
	});
	if(pieceVertices.getVertexCount() == 0)
		return;
	sf::RenderStates states = sf::RenderStates::Default;
	states.texture = &pool->texture;
	target.draw(pieceVertices, states);
}

void Game::drawPiecesOneByOne(sf::RenderTarget &target) const
{
	sf::Sprite &sprite = pool->sprite;
	forEachDrawnPiece([&](const sf::IntRect &rect, const sf::Vector2f &at) {
		sprite.setTextureRect(rect);
		sprite.setPosition(at);
		target.draw(sprite, sf::RenderStates::Default);
	});
}
