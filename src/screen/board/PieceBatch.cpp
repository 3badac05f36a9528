/*
 * Starts a batch empty, its layer already board-sized.
 */
#include "screen/board/PieceBatch.h"

#include "board/Board.h"
#include "screen/board/BoardView.h"

// PieceDrawing::widestLayerFits turns down a layer of any other size.
PieceBatch::PieceBatch()
	: vertices(sf::Triangles),
	widestLayer(sf::Vector2u(Board::width * BoardView::zoomFactors[0], Board::height * BoardView::zoomFactors[0]),
		PixelLayer::Textures::FastCopyOrPlain)
{
}
