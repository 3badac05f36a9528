#include "screen/overview/OverviewMap.h"

#include "match/Match.h"
#include "screen/ScreenLayout.h"
#include "screen/board/BoardPicture.h"
#include "screen/board/BoardView.h"
#include "screen/overview/BoardMarks.h"
#include "screen/render/Quads.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <string>

const sf::Color OverviewMap::cardFill(28, 30, 34);
const sf::Color OverviewMap::cardEdge(96, 96, 110);
const sf::Color OverviewMap::legendText(210, 210, 214);

namespace {
	const sf::Color mapEdge(70, 70, 80);
	const unsigned legendSize = 13;
	const float legendTop = 713.f;
	const float sideTop = 739.f;

	// A king's mark: a square of its colour with a rim that stands out from
	// the cover colours and the dots, whatever lies around it.
	void addKingMark(sf::VertexArray &vertices, sf::Vector2f centre, sf::Color fill, sf::Color rim,
		const sf::FloatRect &clip)
	{
		Quads::addRect(vertices, sf::FloatRect(centre.x - 4.f, centre.y - 4.f, 9.f, 9.f), rim, clip);
		Quads::addRect(vertices, sf::FloatRect(centre.x - 3.f, centre.y - 3.f, 7.f, 7.f), fill, clip);
	}

	sf::FloatRect onMap(float cellLeft, float cellTop, float cellWidth, float cellHeight)
	{
		const float scale = 1.f / OverviewMap::cellsPerPixel;
		return sf::FloatRect(OverviewMap::left + cellLeft * scale, OverviewMap::top + cellTop * scale,
			cellWidth * scale, cellHeight * scale);
	}
}

const sf::IntRect OverviewMap::card(ScreenLayout::emblemCard());
const sf::Color OverviewMap::ownKing(255, 204, 0);
const sf::Color OverviewMap::enemyKing(235, 40, 40);
const sf::Color OverviewMap::whiteDot(255, 255, 255);
const sf::Color OverviewMap::blackDot(0, 0, 0);
const sf::Color OverviewMap::viewFrame(255, 255, 255);
const sf::Color OverviewMap::destinationFrame(255, 140, 0);
const sf::Color OverviewMap::rallyFrame(BoardMarks::rallyColour);
const sf::Color OverviewMap::threatRing(255, 0, 0);

OverviewMap::OverviewMap()
	: pixels(static_cast<size_t>(width) * height * 4, 255),
	shownMap(sf::Vector2u(width, height), PixelLayer::Textures::PlainOnly), cardParts(sf::Triangles),
	legend(sf::Triangles), marks(sf::Triangles), cardPicture(card)
{
}

sf::Vector2i OverviewMap::pixelOf(int32_t cellX, int32_t cellY)
{
	return sf::Vector2i(left + cellX / cellsPerPixel, top + cellY / cellsPerPixel);
}

sf::Vector2f OverviewMap::cellAt(int32_t windowX, int32_t windowY)
{
	const int32_t x = std::clamp(windowX - left, 0, width - 1);
	const int32_t y = std::clamp(windowY - top, 0, height - 1);
	const float half = cellsPerPixel / 2.f;
	return sf::Vector2f(x * cellsPerPixel + half, y * cellsPerPixel + half);
}

void OverviewMap::prepare(const Match &match, const BoardView &view, Side player,
	const std::vector<CellRect> &destinations, const std::vector<CellRect> &rallies, bool kingFlashLit,
	const sf::Font &font)
{
	const bool newPixels = takeNewPixels(match, player);
	addMarks(match, view, player, destinations, rallies, kingFlashLit);
	if(laidOutFor != player || laidOutFont != &font)
		layOutCard(player, font);
	const sf::Image *behind = background(player, font);
	cardReady = behind != nullptr;
	if(!cardReady)
		return;

	// The card and the legend change with the side alone, the map with the
	// match, the marks with the view and the orders: the picture is put
	// together anew only when any of them changed.
	if(newPixels || behind != composedOn || marksMoved())
	{
		if(behind != composedOn)
			cardPicture.setBackground(*behind);
		composedOn = behind;
		composedMarks.resize(marks.getVertexCount());
		for(size_t k = 0; k < composedMarks.size(); ++k)
			composedMarks[k] = marks[k];
		cardPicture.compose(shownMap.pixels(), area(), marks);
	}
}

void OverviewMap::captionWatched(bool watched)
{
	if(watched == watchedCaption)
		return;
	watchedCaption = watched;
	layOutAgain();
}

void OverviewMap::captionJoining(const std::string &host)
{
	if(host == joinedHost)
		return;
	joinedHost = host;
	layOutAgain();
}

void OverviewMap::layOutAgain()
{
	// The card's words, and the pictures painted under the map with them,
	// are made again.
	laidOutFont = nullptr;
	backgroundFonts = {};
	composedOn = nullptr;
}

void OverviewMap::draw(sf::RenderTarget &target) const
{
	// Where the card's picture cannot be had, its parts one over the other.
	if(cardReady)
		cardPicture.draw(target);
	else
		drawParts(target);
}

void OverviewMap::drawPlainly(sf::RenderTarget &target) const
{
	drawParts(target);
}

void OverviewMap::drawParts(sf::RenderTarget &target) const
{
	const sf::RenderStates &states = sf::RenderStates::Default;
	target.draw(cardParts, states);
	shownMap.draw(target, sf::Vector2f(static_cast<float>(left), static_cast<float>(top)),
		sf::IntRect(0, 0, width, height), sf::BlendAlpha);
	target.draw(marks, states);
	target.draw(legend, states);
	for(const sf::Text *text : {&ownKingWords, &enemyKingWords, &sideWords})
		target.draw(*text, states);
}

bool OverviewMap::takeNewPixels(const Match &match, Side player)
{
	// While the match runs, the map shows new pixels on the frames the
	// board picture does; while it stands still, whenever they changed (a
	// sale, a side switch, the first frame). Between those steps nothing is
	// painted either.
	const int32_t steps = match.steps();
	const bool standing = steps == lastSteps;
	const bool due = standing || BoardPicture::refreshDue(lastSteps, steps) || player != shownFor || !everShown;
	lastSteps = steps;
	if(!due)
		return false;
	paintCover(match.board(), player);
	paintPieces(match);
	shownMap.make();
	if(everShown && pixels == shownMap.pixels())
		return false;
	shownMap.pixels() = pixels;
	shownMap.changedAll();
	everShown = true;
	shownFor = player;
	return true;
}

const sf::Image *OverviewMap::background(Side player, const sf::Font &font)
{
	// What lies under the map and its marks is painted once for each side,
	// the usual way, into a picture of the card: it lies on opaque colours,
	// so the same draws give it the same pixels there as in the window.
	const size_t k = static_cast<size_t>(player);
	if(backgroundFonts[k] != &font)
	{
		if(laidOutFor != player || laidOutFont != &font)
			layOutCard(player, font);
		sf::RenderTexture painted;
		if(!painted.create(card.width, card.height))
			return nullptr;
		painted.setView(sf::View(sf::FloatRect(card)));
		const sf::RenderStates &states = sf::RenderStates::Default;
		painted.draw(cardParts, states);
		painted.draw(legend, states);
		for(const sf::Text *text : {&ownKingWords, &enemyKingWords, &sideWords})
			painted.draw(*text, states);
		painted.display();
		backgrounds[k] = painted.getTexture().copyToImage();
		backgroundFonts[k] = &font;
		composedOn = nullptr;
	}
	return &backgrounds[k];
}

bool OverviewMap::marksMoved() const
{
	if(composedMarks.size() != marks.getVertexCount())
		return true;
	for(size_t k = 0; k < composedMarks.size(); ++k)
		if(composedMarks[k].position != marks[k].position || composedMarks[k].color != marks[k].color)
			return true;
	return false;
}

void OverviewMap::paintCover(const Board &board, Side player)
{
	// A block shows the cover of the side that alone covers more of its
	// four cells, so that a line of cover one cell wide still shows at half
	// size; the shade is the average of the board picture's two greys so
	// tinted, by the board picture's own rule. That depends only on who
	// covers each cell: 256 cases, worked out once per player side.
	if(!shadesReady || shadesFor != player)
	{
		for(int key = 0; key < 256; ++key)
		{
			int black = 0, white = 0;
			for(int k = 0; k < 4; ++k)
			{
				const int sides = (key >> (2 * k)) & 3;
				black += sides == Board::blackCovers;
				white += sides == Board::whiteCovers;
			}
			const int32_t blackCount = black > white, whiteCount = white > black;
			const sf::Color light = BoardPicture::cellColour(0, 0, blackCount, whiteCount, player);
			const sf::Color dark = BoardPicture::cellColour(1, 0, blackCount, whiteCount, player);
			blockShades[key] = sf::Color(static_cast<uint8_t>((light.r + dark.r) / 2),
				static_cast<uint8_t>((light.g + dark.g) / 2), static_cast<uint8_t>((light.b + dark.b) / 2));
		}
		shadesFor = player;
		shadesReady = true;
	}

	// The cover grid is stored column by column; the key takes the four
	// cells in the order of the corners above.
	const uint8_t *sides = board.coverSideGrid();
	for(int x = 0; x < width; ++x)
	{
		const uint8_t *column = sides + Board::countIndex(cellsPerPixel * x, 0);
		const uint8_t *next = column + Board::height;
		for(int y = 0; y < height; ++y)
		{
			const int cell = cellsPerPixel * y;
			const int key = column[cell] | column[cell + 1] << 2 | next[cell] << 4 | next[cell + 1] << 6;
			const sf::Color shade = blockShades[key];
			uint8_t *pixel = &pixels[(static_cast<size_t>(y) * width + x) * 4];
			pixel[0] = shade.r;
			pixel[1] = shade.g;
			pixel[2] = shade.b;
			pixel[3] = 255;
		}
	}
}

void OverviewMap::paintPieces(const Match &match)
{
	for(const Piece &piece : match.pieces())
	{
		if(piece.dead || !Board::onBoard(piece.x, piece.y))
			continue;
		const sf::Color dot = piece.side == Side::White ? whiteDot : blackDot;
		uint8_t *pixel = &pixels[(static_cast<size_t>(piece.y / cellsPerPixel) * width
			+ piece.x / cellsPerPixel) * 4];
		pixel[0] = dot.r;
		pixel[1] = dot.g;
		pixel[2] = dot.b;
	}
}

void OverviewMap::addMarks(const Match &match, const BoardView &view, Side player,
	const std::vector<CellRect> &destinations, const std::vector<CellRect> &rallies, bool kingFlashLit)
{
	marks.clear();
	const sf::FloatRect cardArea(card);
	const sf::FloatRect mapArea(area());
	// A rally a pixel outside, so a destination on it shows beside it.
	for(const CellRect &cells : rallies)
		Quads::addOutline(marks, onMap(cells.left - 2.f, cells.top - 2.f, cells.width + 4.f, cells.height + 4.f), 1.f,
			rallyFrame, mapArea);
	for(const CellRect &cells : destinations)
		Quads::addOutline(marks, onMap(static_cast<float>(cells.left), static_cast<float>(cells.top),
			static_cast<float>(cells.width), static_cast<float>(cells.height)), 1.f, destinationFrame, mapArea);

	// The cells the board area shows, cut to the board.
	const float f = static_cast<float>(view.zoomFactor());
	const sf::Vector2f position = view.position();
	const float cellLeft = std::max(0.f, -position.x / f);
	const float cellTop = std::max(0.f, -position.y / f);
	const float cellRight = std::min<float>(Board::width, (ScreenLayout::boardAreaWidth - position.x) / f);
	const float cellBottom = std::min<float>(Board::height, (ScreenLayout::boardAreaHeight - position.y) / f);
	if(cellLeft < cellRight && cellTop < cellBottom)
		Quads::addOutline(marks, onMap(cellLeft, cellTop, cellRight - cellLeft, cellBottom - cellTop), 1.f,
			viewFrame, cardArea);

	// The enemy king first, so the player's own stays on top when they meet.
	// A king in a corner or along an edge is marked inside the map's border
	// like everything else on the map.
	for(Side side : {otherSide(player), player})
	{
		const int32_t slot = match.kingSlot(side);
		if(slot < 0 || static_cast<size_t>(slot) >= match.pieces().size())
			continue;
		const Piece &king = match.piece(slot);
		if(king.dead || !Board::onBoard(king.x, king.y))
			continue;
		const sf::Vector2i pixel = pixelOf(king.x, king.y);
		const bool own = side == player;
		// A ring two pixels wide round the mark, under it.
		if(own && kingFlashLit)
			Quads::addRect(marks, sf::FloatRect(pixel.x - 6.f, pixel.y - 6.f, 13.f, 13.f), threatRing, mapArea);
		addKingMark(marks, sf::Vector2f(static_cast<float>(pixel.x), static_cast<float>(pixel.y)),
			own ? ownKing : enemyKing, own ? blackDot : whiteDot, mapArea);
	}
}

void OverviewMap::layOutCard(Side player, const sf::Font &font)
{
	cardParts.clear();
	const sf::FloatRect cardArea(card);
	Quads::addRect(cardParts, cardArea, cardEdge, cardArea);
	Quads::addRect(cardParts, sf::FloatRect(card.left + 1.f, card.top + 1.f, card.width - 2.f, card.height - 2.f),
		cardFill, cardArea);
	Quads::addOutline(cardParts, sf::FloatRect(area()), 1.f, mapEdge, cardArea);

	// The legend's two marks, each before its words.
	legend.clear();
	addKingMark(legend, sf::Vector2f(card.left + 15.f, legendTop + 9.f), ownKing, blackDot, cardArea);
	addKingMark(legend, sf::Vector2f(card.left + 111.f, legendTop + 9.f), enemyKing, whiteDot, cardArea);

	ownKingWords.setString("your king");
	ownKingWords.setPosition(card.left + 24.f, legendTop);
	enemyKingWords.setString("enemy king");
	enemyKingWords.setPosition(card.left + 120.f, legendTop);
	// A joiner not yet in the host's match commands no side yet.
	if(!joinedHost.empty())
		sideWords.setString("Joining " + joinedHost);
	else
		sideWords.setString(std::string(watchedCaption ? "You watch " : "You command ")
			+ (player == Side::White ? "WHITE" : "BLACK"));
	for(sf::Text *text : {&ownKingWords, &enemyKingWords, &sideWords})
	{
		text->setFont(font);
		text->setCharacterSize(legendSize);
		text->setFillColor(legendText);
	}
	// Centred under the map, on whole pixels so the letters stay sharp.
	const sf::FloatRect bounds = sideWords.getLocalBounds();
	sideWords.setPosition(static_cast<float>(static_cast<int>(card.left + card.width / 2.f - bounds.width / 2.f
		- bounds.left)), sideTop);
	laidOutFor = player;
	laidOutFont = &font;
}

sf::Color OverviewMap::paintedAt(int mapX, int mapY) const
{
	const uint8_t *pixel = &pixels[(static_cast<size_t>(mapY) * width + mapX) * 4];
	return sf::Color(pixel[0], pixel[1], pixel[2], pixel[3]);
}
