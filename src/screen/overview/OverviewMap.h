#pragma once

#include "board/Board.h"
#include "board/Piece.h"
#include "screen/overview/MapCard.h"
#include "screen/render/PixelLayer.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class BoardView;
class Match;

// The OverviewMap is the whole board at half size in the panel's lower-right
// card, where the panel picture shows the emblem and the side played: one
// map pixel for every 2 x 2 cells, in the board picture's cover colours
// averaged, every live piece a dot of its side's colour, both kings marked,
// the destinations the player's pieces head for, the player's rally
// rectangles and the cells the board view shows outlined. The player points at it to move the view.
class OverviewMap {
public:
	static constexpr int cellsPerPixel = 2;
	static constexpr int width = Board::width / cellsPerPixel;
	static constexpr int height = Board::height / cellsPerPixel;
	// The map's top-left pixel in the window, in the middle of the card.
	static constexpr int left = 813;
	static constexpr int top = 566;
	// The card's colours, which the watcher's card over the emblem shares.
	static const sf::Color cardFill;
	static const sf::Color cardEdge;
	static const sf::Color legendText;
	// The card the map covers: the panel picture's emblem card.
	static const sf::IntRect card;
	// The colours of the marks, which the legend under the map explains.
	static const sf::Color ownKing;
	static const sf::Color enemyKing;
	static const sf::Color whiteDot;
	static const sf::Color blackDot;
	static const sf::Color viewFrame;
	static const sf::Color destinationFrame;
	static const sf::Color rallyFrame;
	// The ring round the player's king while an enemy is near it, lit and
	// dark in turn.
	static const sf::Color threatRing;

	// The window pixels the map covers.
	static sf::IntRect area() { return sf::IntRect(left, top, width, height); }
	// The map pixel that shows a cell.
	static sf::Vector2i pixelOf(int32_t cellX, int32_t cellY);
	// The board point a window point of the map stands for: the middle of
	// the cells under that map pixel, kept on the board for points beside
	// the map.
	static sf::Vector2f cellAt(int32_t windowX, int32_t windowY);

	OverviewMap();

	// The frame's card: the map's pixels on the steps it shows them, the
	// marks, and the card put together anew as one picture when anything on
	// it changed. Needs a graphics context: what lies under the map is
	// painted the usual way, once for each side.
	void prepare(const Match &match, const BoardView &view, Side player, const std::vector<CellRect> &destinations,
		const std::vector<CellRect> &rallies, bool kingFlashLit, const sf::Font &font);
	// The card as one picture, as prepared.
	void draw(sf::RenderTarget &target) const;
	// The same as the card's rectangles, the map's picture, the marks and
	// the legend's words drawn one over the other: the plain way, kept to
	// check the picture against.
	void drawPlainly(sf::RenderTarget &target) const;
	// A watched match's card says "You watch WHITE", a played one's "You
	// command WHITE".
	void captionWatched(bool watched);
	// A joiner's card, before the host's match arrives, says "Joining HOST"
	// with the host as given; an empty one gives the usual words back.
	void captionJoining(const std::string &host);
	// The card's words under the map, as last laid out.
	const sf::String &caption() const { return sideWords.getString(); }
	// Whether the card is drawn through the fast copy.
	bool cardCopied() const { return cardPicture.copied(); }

	// The map's pixels as last painted, for tests: row by row, four bytes a
	// pixel.
	sf::Color paintedAt(int mapX, int mapY) const;

private:
	bool takeNewPixels(const Match &match, Side player);
	void paintCover(const Board &board, Side player);
	void paintPieces(const Match &match);
	void addMarks(const Match &match, const BoardView &view, Side player, const std::vector<CellRect> &destinations,
		const std::vector<CellRect> &rallies, bool kingFlashLit);
	void layOutCard(Side player, const sf::Font &font);
	// The card's words changed: laid out and painted again for the next
	// frame.
	void layOutAgain();
	void drawParts(sf::RenderTarget &target) const;
	const sf::Image *background(Side player, const sf::Font &font);
	bool marksMoved() const;

private:
	// The colour of a 2 x 2 block of cells by the sides covering each of its
	// four cells (two bits each): the four cells' board colours averaged.
	std::array<sf::Color, 256> blockShades;
	Side shadesFor = Side::White;
	bool shadesReady = false;
	std::vector<uint8_t> pixels;
	// What the card shows of the map: its pixels, red first, which the plain
	// way draws as a picture of their own; for which side; and the steps the
	// match had made at the last frame.
	PixelLayer shownMap;
	bool everShown = false;
	Side shownFor = Side::White;
	int32_t lastSteps = -1;
	// The card, the legend's marks and its words, which depend on the side
	// alone, laid out for that side and font, and the marks over the map.
	sf::VertexArray cardParts;
	sf::VertexArray legend;
	sf::Text ownKingWords;
	sf::Text enemyKingWords;
	sf::Text sideWords;
	Side laidOutFor = Side::White;
	const sf::Font *laidOutFont = nullptr;
	bool watchedCaption = false;
	std::string joinedHost;
	sf::VertexArray marks;
	// The card as one picture: under it, for each side, the card and the
	// legend painted once the usual way (no font until then); what it was
	// composed of last; whether there is a picture to draw.
	MapCard cardPicture;
	std::array<sf::Image, 2> backgrounds;
	std::array<const sf::Font *, 2> backgroundFonts{};
	const sf::Image *composedOn = nullptr;
	std::vector<sf::Vertex> composedMarks;
	bool cardReady = false;
};
