#include "screen/board/PieceDrawing.h"

#include "foundation/ResourcePaths.h"
#include "match/Match.h"
#include "screen/board/BoardView.h"
#include "screen/board/SpriteSheet.h"
#include "screen/render/FrameLayer.h"

#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
	// Which pieces a frame shows. The player's selected pieces vanish for 12
	// frames out of every 48, so the selection blinks; pieces whose picture
	// square misses the visible cells are skipped.
	class PieceFilter {
	public:
		PieceFilter(const BoardView &view, int32_t frameCount, Side controlledSide)
			: s(view.zoomFactor()), visible(view.visibleCells()),
			blinkedOut(frameCount % 48 < 12), controlledSide(controlledSide)
		{
			// The far edges once, summed as the rectangle test sums them.
			right = visible.left + visible.width;
			bottom = visible.top + visible.height;
			empty = !(visible.left < right && visible.top < bottom);
		}

		bool drawn(const Piece &piece) const
		{
			if(piece.dead || empty)
				return false;
			if(blinkedOut && piece.selected && piece.side == controlledSide)
				return false;
			// The square tested is s cells wide, not one, so pieces a little
			// outside the view are drawn too; it must overlap the visible
			// cells by a positive area, tested edge by edge.
			float x = static_cast<float>(piece.x);
			float y = static_cast<float>(piece.y);
			float side = static_cast<float>(s);
			return x < right && visible.left < x + side && y < bottom && visible.top < y + side;
		}

	private:
		int s;
		sf::FloatRect visible;
		float right;
		float bottom;
		bool empty;
		bool blinkedOut;
		Side controlledSide;
	};
}

PieceDrawing::PieceDrawing()
{
	sheetTexture.loadFromFile(ResourcePaths::pieceSpritesFile);
	// The layer of the widest zoom copies the sheet's pictures pixel by
	// pixel: it needs each of them opaque or see-through there.
	sheetImage = sheetTexture.copyToImage();
	const unsigned rows = 2 * BoardView::zoomFactors[0];
	const sf::Vector2u size = sheetImage.getSize();
	sheetOpaqueAtWidest = size.y >= rows;
	for(unsigned y = 0; sheetOpaqueAtWidest && y < rows; ++y)
		for(unsigned x = 0; x < size.x; ++x)
		{
			const sf::Uint8 alpha = sheetImage.getPixel(x, y).a;
			if(alpha != 0 && alpha != 255)
			{
				sheetOpaqueAtWidest = false;
				break;
			}
		}
}

bool PieceDrawing::draw(sf::RenderTarget &target, const Match &match, const BoardView &view, int32_t frameCount,
	Side controlledSide, const SelectionFrames *frames) const
{
	PieceBatch batch;
	layOut(batch, match, view, frameCount, controlledSide, frames);
	draw(target, batch);
	return batch.framesTaken;
}

void PieceDrawing::drawAsTriangles(sf::RenderTarget &target, const Match &match, const BoardView &view,
	int32_t frameCount, Side controlledSide) const
{
	PieceBatch batch;
	layOut(batch, match, view, frameCount, controlledSide, nullptr, nullptr, false);
	draw(target, batch);
}

void PieceDrawing::draw(sf::RenderTarget &target, const PieceBatch &batch) const
{
	if(batch.drawn == PieceBatch::Drawn::Layer)
	{
		// Every pixel of the layer is opaque or see-through, so the fast
		// copy blends it as the usual way does.
		const sf::IntRect &shown = batch.layerShown;
		batch.widestLayer.draw(target, sf::Vector2f(static_cast<float>(shown.left), static_cast<float>(shown.top)),
			shown, sf::BlendAlpha);
	}
	else if(batch.drawn == PieceBatch::Drawn::Triangles)
	{
		sf::RenderStates states = sf::RenderStates::Default;
		states.texture = &sheetTexture;
		target.draw(batch.vertices, states);
	}
}

void PieceDrawing::layOut(PieceBatch &batch, const Match &match, const BoardView &view, int32_t frameCount,
	Side controlledSide, const SelectionFrames *frames, const sf::FloatRect *area, bool layerAllowed) const
{
	batch.drawn = PieceBatch::Drawn::Nothing;
	batch.framesTaken = false;
	std::vector<int32_t> &groups = batch.groups;
	std::vector<size_t> &groupStarts = batch.groupStarts;
	sf::VertexArray &vertices = batch.vertices;

	// The pieces are laid down group by group, a group being one type and
	// side (types in chess-set order, Black before White), slots in order
	// within a group. One walk over the pool counts each group's pieces, a
	// second writes each piece's vertices straight to its place, so a crowded
	// board costs two walks and one draw call instead of a draw per piece.
	const PieceFilter filter(view, frameCount, controlledSide);
	const ChessSet &chessSet = match.chessSet();
	const size_t typeCount = chessSet.size();
	const size_t groupCount = 2 * typeCount;
	const std::vector<Piece> &pieces = match.pieces();
	// A piece left out for the area is one whose square of window pixels,
	// summed as its vertices are, misses the area.
	const int s = view.zoomFactor();
	const sf::Vector2f origin = view.position();
	const float w = static_cast<float>(s);
	auto meetsArea = [&](const Piece &piece) {
		if(!area)
			return true;
		float left = origin.x + piece.x * s;
		float top = origin.y + piece.y * s;
		return left < area->left + area->width && area->left < left + w && top < area->top + area->height
			&& area->top < top + w;
	};

	groups.resize(pieces.size());
	groupStarts.assign(groupCount + 1, 0);
	const PieceType *lastType = nullptr;
	size_t lastTypeIndex = typeCount;
	for(size_t slot = 0; slot < pieces.size(); ++slot)
	{
		const Piece &piece = pieces[slot];
		int32_t group = -1;
		if(filter.drawn(piece) && meetsArea(piece))
		{
			// A short search: the chess set holds a handful of types, and
			// the last one found is kept.
			if(piece.type != lastType)
			{
				lastType = piece.type;
				lastTypeIndex = 0;
				while(lastTypeIndex < typeCount && chessSet[lastTypeIndex].get() != lastType)
					++lastTypeIndex;
			}
			if(lastTypeIndex < typeCount)
			{
				group = static_cast<int32_t>(2 * lastTypeIndex + (piece.side == Side::White ? 1 : 0));
				++groupStarts[group + 1];
			}
		}
		groups[slot] = group;
	}
	for(size_t group = 1; group <= groupCount; ++group)
		groupStarts[group] += groupStarts[group - 1];
	const size_t drawnCount = groupStarts[groupCount];
	// Opaque frames keep the layer's pixels opaque or see-through. They are
	// painted even when every piece blinked out.
	const bool framesGiven = frames && !frames->cells.empty() && frames->colour.a == 255;
	if(drawnCount == 0 && !framesGiven)
		return;

	std::vector<sf::IntRect> rects(groupCount);
	for(size_t type = 0; type < typeCount; ++type)
	{
		int32_t spritePosition = chessSet[type]->spritePosition;
		rects[2 * type] = spriteRect(view.zoomLevel(), Side::Black, spritePosition);
		rects[2 * type + 1] = spriteRect(view.zoomLevel(), Side::White, spritePosition);
	}

	// The layer reads only the first corner of each piece: the rest of the
	// vertices are not written then.
	const bool layered = layerAllowed && widestLayerFits(batch, view);
	if(drawnCount == 0 && !layered)
		return;
	vertices.setPrimitiveType(sf::Triangles);
	vertices.resize(6 * drawnCount);
	for(size_t slot = 0; slot < pieces.size(); ++slot)
	{
		int32_t group = groups[slot];
		if(group < 0)
			continue;
		const Piece &piece = pieces[slot];
		const sf::IntRect &rect = rects[group];
		// The same sums as a sprite at this position would make, so every
		// corner lands on the same float.
		float left = origin.x + piece.x * s;
		float top = origin.y + piece.y * s;
		float u = static_cast<float>(rect.left);
		float v = static_cast<float>(rect.top);
		sf::Vertex topLeft(sf::Vector2f(left, top), sf::Vector2f(u, v));
		if(layered)
		{
			vertices[6 * groupStarts[group]++] = topLeft;
			continue;
		}
		sf::Vertex bottomLeft(sf::Vector2f(left, top + w), sf::Vector2f(u, v + w));
		sf::Vertex topRight(sf::Vector2f(left + w, top), sf::Vector2f(u + w, v));
		sf::Vertex bottomRight(sf::Vector2f(left + w, top + w), sf::Vector2f(u + w, v + w));
		// A sprite is a strip of two triangles; the second one of a strip
		// is taken in the order (2, 1, 3). Same corners in the same order,
		// or the rasteriser splits the pixels on the diagonal differently
		// when the board stands on half pixels.
		sf::Vertex *quad = &vertices[6 * groupStarts[group]++];
		quad[0] = topLeft;
		quad[1] = bottomLeft;
		quad[2] = topRight;
		quad[3] = topRight;
		quad[4] = bottomLeft;
		quad[5] = bottomRight;
	}

	if(layered)
	{
		paintWidestLayer(batch, view, drawnCount, framesGiven ? frames : nullptr);
		batch.framesTaken = framesGiven;
		// Only whole pixels of the layer inside the area are drawn; none
		// when it misses the area.
		const sf::Vector2u size = batch.widestLayer.size();
		batch.layerShown = sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
		if(!area || batch.layerShown.intersects(sf::IntRect(*area), batch.layerShown))
			batch.drawn = PieceBatch::Drawn::Layer;
		return;
	}
	batch.drawn = PieceBatch::Drawn::Triangles;
}

bool PieceDrawing::widestLayerFits(PieceBatch &batch, const BoardView &view) const
{
	// The software renderer pays for every small triangle: at the widest
	// zoom, where the whole board and so every piece is on screen, the pieces
	// are copied pixel by pixel into one board-sized picture, drawn in one
	// go. With opaque or fully see-through picture pixels and the board on
	// whole pixels this paints exactly what the triangles would: the last
	// piece drawn on a pixel wins, and see-through pixels leave what is below.
	const int s = view.zoomFactor();
	if(view.zoomLevel() != 0 || view.position() != sf::Vector2f(0.f, 0.f) || !sheetOpaqueAtWidest)
		return false;
	PixelLayer &layer = batch.widestLayer;
	return layer.size() == sf::Vector2u(Board::width * s, Board::height * s) && layer.make() != PixelLayer::Way::None;
}

void PieceDrawing::paintWidestLayer(PieceBatch &batch, const BoardView &view, size_t pieceCount,
	const SelectionFrames *frames) const
{
	PixelLayer &widestLayer = batch.widestLayer;
	const sf::VertexArray &vertices = batch.vertices;
	const int s = view.zoomFactor();
	const unsigned width = widestLayer.size().x;
	const unsigned height = widestLayer.size().y;
	std::vector<uint8_t> &layerPixels = widestLayer.pixels();
	std::fill(layerPixels.begin(), layerPixels.end(), 0);

	// In the layer's own order: blue first for the fast copy.
	const PixelLayer::Order order = widestLayer.order();
	const int red = order.red, blue = order.blue;
	const sf::Uint8 *sheet = sheetImage.getPixelsPtr();
	const unsigned sheetWidth = sheetImage.getSize().x;
	const unsigned sheetHeight = sheetImage.getSize().y;
	for(size_t piece = 0; piece < pieceCount; ++piece)
	{
		// The top-left corner of each piece's first triangle holds where it
		// goes and where its picture is.
		const sf::Vertex &corner = vertices[6 * piece];
		int left = static_cast<int>(corner.position.x);
		int top = static_cast<int>(corner.position.y);
		int u = static_cast<int>(corner.texCoords.x);
		int v = static_cast<int>(corner.texCoords.y);
		for(int dy = 0; dy < s; ++dy)
			for(int dx = 0; dx < s; ++dx)
			{
				int x = left + dx, y = top + dy;
				if(x < 0 || y < 0 || x >= static_cast<int>(width) || y >= static_cast<int>(height))
					continue;
				// The sheet texture clamps to its edge: a picture placed off
				// the sheet shows the sheet's nearest edge pixels.
				int sx = std::clamp(u + dx, 0, static_cast<int>(sheetWidth) - 1);
				int sy = std::clamp(v + dy, 0, static_cast<int>(sheetHeight) - 1);
				const sf::Uint8 *from = sheet + (static_cast<size_t>(sy) * sheetWidth + sx) * 4;
				if(from[3] == 0)
					continue;
				sf::Uint8 *to = &layerPixels[(static_cast<size_t>(y) * width + x) * 4];
				to[red] = from[0];
				to[1] = from[1];
				to[blue] = from[2];
				to[3] = from[3];
			}
	}
	// The frames over the pieces, as they would be drawn right after them;
	// the layer covers the board area, which cuts them.
	if(frames)
	{
		uint8_t pixel[4];
		widestLayer.store(pixel, frames->colour);
		sf::IntRect painted;
		FrameLayer::paintFrames(layerPixels.data(), static_cast<int>(width), static_cast<int>(height),
			frames->corners(), s, frames->thickness, pixel, painted);
	}
	widestLayer.changedAll();
}

void PieceDrawing::drawOneByOne(sf::RenderTarget &target, const Match &match, const BoardView &view,
	int32_t frameCount, Side controlledSide) const
{
	const PieceFilter filter(view, frameCount, controlledSide);
	const int s = view.zoomFactor();
	const sf::Vector2f origin = view.position();
	sf::Sprite sprite(sheetTexture);
	for(const std::unique_ptr<PieceType> &type : match.chessSet())
		for(Side side : {Side::Black, Side::White})
		{
			sprite.setTextureRect(spriteRect(view.zoomLevel(), side, type->spritePosition));
			for(const Piece &piece : match.pieces())
			{
				if(piece.type != type.get() || piece.side != side || !filter.drawn(piece))
					continue;
				sprite.setPosition(origin.x + piece.x * s, origin.y + piece.y * s);
				target.draw(sprite, sf::RenderStates::Default);
			}
		}
}
