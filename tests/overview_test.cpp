// The overview the player switches on with M: the map's mapping of cells to
// pixels and of clicks to the view, the destinations and selection marked,
// the counts, the prices, the pause and end words; and that while it is off
// the frame is what it was, and that on or off it never changes the match.

#include "PanelGame.h"

#include "match/MatchSetup.h"
#include "screen/board/BoardPicture.h"
#include "screen/board/BoardView.h"
#include "screen/board/PieceDrawing.h"
#include "screen/board/SelectionFrames.h"
#include "screen/overview/BoardMarks.h"
#include "screen/overview/MapCard.h"
#include "screen/overview/MatchNotes.h"
#include "screen/overview/Overview.h"
#include "screen/overview/OverviewCensus.h"
#include "screen/overview/OverviewMap.h"
#include "screen/overview/PanelNotes.h"
#include "screen/render/Quads.h"
#include "screen/ScreenLayout.h"
#include "support/SharedContext.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace paneltest;

namespace {
	const sf::IntRect boardArea = ScreenLayout::boardArea();

	// The shipped data set, its pictures and font included, with the help
	// picture hidden as during play.
	class OverviewTest : public PanelGame {
	protected:
		MatchScreen &start(const std::string &buttons = "")
		{
			build(buttons);
			send(keyPress(sf::Keyboard::Slash));
			EXPECT_FALSE(screen->helpShown());
			return *screen;
		}

		void switchOn()
		{
			send(keyPress(sf::Keyboard::M));
			ASSERT_TRUE(screen->overview().shown());
		}

		// Zooms to the level about the window point.
		void zoomTo(int level, int x = 400, int y = 280)
		{
			send(mouseWheel(level - screen->view().zoomLevel(), x, y));
			ASSERT_EQ(screen->view().zoomLevel(), level);
		}

		void click(int x, int y, sf::Mouse::Button button = sf::Mouse::Left)
		{
			send(mouseMove(x, y));
			send(mousePress(button, x, y));
			send(mouseRelease(button, x, y));
		}

		// What the overview finds of the side's pieces, as the view shows
		// them now.
		OverviewCensus censusOf(Side side) const
		{
			OverviewCensus census;
			census.take(*match, screen->view(), side);
			return census;
		}

		std::vector<bool> selection() const
		{
			std::vector<bool> selected;
			for(const Piece &record : match->pieces())
				selected.push_back(record.selected);
			return selected;
		}
	};
}

TEST(OverviewMapTest, EachCellHasItsMapPixel)
{
	struct Case {
		int32_t cellX, cellY;
		int pixelX, pixelY;
	};
	const Case cases[] = {
		{0, 0, 813, 566},
		{1, 1, 813, 566},
		{2, 1, 814, 566},
		{3, 4, 814, 568},
		{200, 140, 913, 636},
		{399, 0, 1012, 566},
		{0, 279, 813, 705},
		{399, 279, 1012, 705},
	};
	for(const Case &c : cases)
		EXPECT_EQ(OverviewMap::pixelOf(c.cellX, c.cellY), sf::Vector2i(c.pixelX, c.pixelY))
			<< "cell (" << c.cellX << ", " << c.cellY << ")";
	EXPECT_EQ(OverviewMap::area(), sf::IntRect(813, 566, 200, 140));
	// The map lies inside the panel's emblem card, clear of the board area.
	const sf::IntRect card = OverviewMap::card;
	EXPECT_TRUE(card.contains(812, 565) && card.contains(1013, 706));
	EXPECT_FALSE(OverviewMap::area().intersects(boardArea));
}

TEST(OverviewMapTest, AMapPointStandsForTheMiddleOfItsCells)
{
	struct Case {
		int x, y;
		float cellX, cellY;
	};
	const Case cases[] = {
		{813, 566, 1.f, 1.f},
		{814, 567, 3.f, 3.f},
		{913, 636, 201.f, 141.f},
		{1012, 705, 399.f, 279.f},
		// Beside the map, as a drag leaves it: its nearest edge.
		{700, 500, 1.f, 1.f},
		{1100, 900, 399.f, 279.f},
		{900, 600, 175.f, 69.f},
	};
	for(const Case &c : cases)
		EXPECT_EQ(OverviewMap::cellAt(c.x, c.y), sf::Vector2f(c.cellX, c.cellY)) << "(" << c.x << ", " << c.y << ")";
}

TEST_F(OverviewTest, AClickOnTheMapCentresTheViewWithinItsClamp)
{
	struct Case {
		int level;
		int x, y;
		sf::Vector2f position;
	};
	// The view centres the cell on the board area's middle (400, 280), the
	// clamp keeping the board over the whole area.
	const Case cases[] = {
		{0, 913, 636, {0.f, 0.f}},
		{5, 913, 636, {400.f - 201 * 12, 280.f - 141 * 12}},
		{5, 813, 566, {0.f, 0.f}},
		{5, 1012, 705, {800.f - 400 * 12, 560.f - 280 * 12}},
		{5, 1012, 566, {800.f - 400 * 12, 0.f}},
		{8, 850, 600, {400.f - 75 * 32, 280.f - 69 * 32}},
		{8, 860, 705, {400.f - 95 * 32, 560.f - 280 * 32}},
		{2, 900, 620, {400.f - 175 * 4, 280.f - 109 * 4}},
	};
	for(const Case &c : cases)
	{
		SCOPED_TRACE("level " + std::to_string(c.level) + " at (" + std::to_string(c.x) + ", "
			+ std::to_string(c.y) + ")");
		start();
		switchOn();
		zoomTo(c.level, 100, 100);
		click(c.x, c.y);
		EXPECT_EQ(screen->view().position(), c.position);
		EXPECT_EQ(screen->view().zoomLevel(), c.level);
		EXPECT_FALSE(screen->selecting() || screen->ordering());
	}
}

TEST_F(OverviewTest, ADragOnTheMapMovesTheViewUntilReleased)
{
	start();
	switchOn();
	zoomTo(8);
	send(mouseMove(850, 600));
	send(mousePress(sf::Mouse::Left, 850, 600));
	EXPECT_EQ(screen->view().position(), sf::Vector2f(400.f - 75 * 32, 280.f - 69 * 32));
	EXPECT_TRUE(screen->overview().draggingMap());
	// Moves follow, also beyond the map's edge, which holds the view at the
	// board's edge.
	send(mouseMove(900, 620));
	EXPECT_EQ(screen->view().position(), sf::Vector2f(400.f - 175 * 32, 280.f - 109 * 32));
	send(mouseMove(700, 620));
	EXPECT_EQ(screen->view().position(), sf::Vector2f(0.f, 280.f - 109 * 32));
	send(mouseRelease(sf::Mouse::Left, 700, 620));
	EXPECT_FALSE(screen->overview().draggingMap());
	EXPECT_FALSE(screen->selecting());
	send(mouseMove(900, 620));
	EXPECT_EQ(screen->view().position(), sf::Vector2f(0.f, 280.f - 109 * 32));
}

TEST_F(OverviewTest, TheMapNeverSelectsNorRunsAButtonWhileOffItDoes)
{
	// A Button lying under the map: only the map stops it from running.
	start("813 566 60 60 select_all\n");
	const int32_t slot = place("Rook", Side::White, 100, 100);
	ASSERT_FALSE(piece(slot).selected);

	switchOn();
	for(sf::Mouse::Button button : {sf::Mouse::Left, sf::Mouse::Right})
	{
		click(830, 580, button);
		EXPECT_FALSE(piece(slot).selected);
		EXPECT_FALSE(screen->selecting() || screen->ordering());
	}

	// Off, the same click runs the Button, as it always did.
	send(keyPress(sf::Keyboard::M));
	click(830, 580);
	EXPECT_TRUE(piece(slot).selected);

	// Under the help picture the map does not show and takes no click.
	send(keyPress(sf::Keyboard::M));
	send(keyPress(sf::Keyboard::Slash));
	ASSERT_TRUE(screen->helpShown());
	zoomTo(5, 100, 100);
	const sf::Vector2f before = screen->view().position();
	send(mouseMove(950, 650));
	send(mousePress(sf::Mouse::Right, 950, 650));
	EXPECT_TRUE(screen->ordering());
	EXPECT_EQ(screen->view().position(), before);
}

TEST_F(OverviewTest, TheWindowEdgeDoesNotScrollUnderTheMap)
{
	start();
	zoomTo(5, 100, 100);
	// (1000, 700) lies within the edge margin at the right and on the map.
	const sf::Vector2f before = screen->view().position();
	send(keyPress(sf::Keyboard::Space));
	send(mouseMove(1000, 700));
	switchOn();
	screen->update();
	EXPECT_EQ(screen->view().position(), before);
	send(keyPress(sf::Keyboard::M));
	screen->update();
	EXPECT_NE(screen->view().position(), before);
}

TEST_F(OverviewTest, DestinationsAreExactlyThoseLivePiecesOfThePlayerHeadFor)
{
	start();
	const CellRect near{50, 40, 30, 20};
	const CellRect gone{200, 100, 10, 10};
	const CellRect enemy{300, 200, 20, 20};
	const CellRect far{120, 200, 40, 30};
	const int32_t a = place("Rook", Side::White, 10, 10);
	const int32_t b = place("Pawn", Side::White, 12, 10);
	const int32_t c = place("Queen", Side::White, 14, 10);
	const int32_t d = place("Knight", Side::Black, 16, 10);
	const int32_t e = place("Bishop", Side::White, 18, 10);
	place("Bishop", Side::White, 20, 10);
	piece(a).destination = near;
	piece(b).destination = near;
	piece(c).destination = gone;
	piece(d).destination = enemy;
	piece(e).destination = far;
	MatchSetup(*match).removePiece(c);

	EXPECT_EQ(censusOf(Side::White).destinations(), (std::vector<CellRect>{near, far}));
	EXPECT_EQ(censusOf(Side::Black).destinations(), (std::vector<CellRect>{enemy}));
	MatchSetup(*match).removePiece(e);
	EXPECT_EQ(censusOf(Side::White).destinations(), (std::vector<CellRect>{near}));

	// Drawn: a frame two pixels wide on the rectangle's edge, on the board
	// and (one pixel wide, outside) on the map, and no other.
	switchOn();
	const sf::Color orange = BoardMarks::destinationColour;
	sf::Image image = frame();
	EXPECT_EQ(screen->overview().markedDestinations(), (std::vector<CellRect>{near}));
	const int boardFrame = 62 * 42 - 58 * 38;
	EXPECT_EQ(countPixels(image, boardArea, orange), boardFrame);
	EXPECT_EQ(image.getPixel(99, 100), orange);
	EXPECT_EQ(image.getPixel(100, 100), orange);
	EXPECT_NE(image.getPixel(101, 100), orange);
	const int mapFrame = 17 * 12 - 15 * 10;
	EXPECT_EQ(countPixels(image, OverviewMap::card, orange), mapFrame);
	EXPECT_EQ(image.getPixel(813 + 25 - 1, 566 + 20), orange);

	// Player Black: only the enemy's rectangle.
	playAs(Side::Black);
	image = frame();
	EXPECT_EQ(countPixels(image, boardArea, orange), 42 * 42 - 38 * 38);
	EXPECT_EQ(image.getPixel(599, 420), orange);

	// At every zoom, where the view shows the rectangle's left edge.
	playAs(Side::White);
	for(int level = 1; level < BoardView::zoomLevels; ++level)
	{
		zoomTo(level, 100, 80);
		const float f = static_cast<float>(screen->view().zoomFactor());
		const sf::Vector2f origin = screen->view().position();
		const int x = static_cast<int>(std::lround(origin.x + near.left * f));
		const int y = static_cast<int>(std::lround(origin.y + (near.top + 1) * f));
		image = frame();
		EXPECT_EQ(image.getPixel(x, y), orange) << "level " << level;
		EXPECT_EQ(image.getPixel(x - 1, y), orange) << "level " << level;
	}
}

TEST_F(OverviewTest, SelectedPiecesAreFramedAtEveryZoom)
{
	start();
	const int32_t mine = place("Pawn", Side::White, 100, 100);
	const int32_t theirs = place("Pawn", Side::Black, 110, 100);
	piece(mine).selected = true;
	piece(theirs).selected = true;
	const sf::Color cyan = BoardMarks::selectionColour;
	for(int level = 0; level < BoardView::zoomLevels; ++level)
	{
		zoomTo(level, 210, 200);
		const float f = static_cast<float>(screen->view().zoomFactor());
		const sf::Vector2f origin = screen->view().position();
		const int left = static_cast<int>(std::lround(origin.x + 100 * f));
		const int top = static_cast<int>(std::lround(origin.y + 100 * f));
		const int enemyLeft = static_cast<int>(std::lround(origin.x + 110 * f));
		for(bool on : {false, true})
		{
			SCOPED_TRACE("level " + std::to_string(level) + (on ? ", on" : ", off"));
			if(on)
				switchOn();
			sf::Image image = frame();
			// Just left of the piece and just above it.
			EXPECT_EQ(image.getPixel(left - 1, top + 1) == cyan, on);
			EXPECT_EQ(image.getPixel(left + 1, top - 1) == cyan, on);
			EXPECT_NE(image.getPixel(enemyLeft - 1, top + 1), cyan);
		}
		send(keyPress(sf::Keyboard::M));
	}
}

TEST_F(OverviewTest, TheLayerFramesTheSelectionAsTheRectanglesDo)
{
	// Many selected pieces: on the board's corners and edges, side by side,
	// the kings, the enemy's; an orange destination over some of them. Each
	// frame is painted by the marks as the overview draws them, and again
	// as plain rectangles over the same background, as the selection and
	// the view change from frame to frame.
	start();
	std::vector<int32_t> mine = {match->kingSlot(Side::White)};
	for(const sf::Vector2i &cell : {sf::Vector2i(399, 0), sf::Vector2i(0, 279), sf::Vector2i(1, 0),
		sf::Vector2i(200, 139), sf::Vector2i(201, 139), sf::Vector2i(200, 140), sf::Vector2i(202, 141)})
		mine.push_back(place("Pawn", Side::White, cell.x, cell.y));
	for(int k = 0; k < 300; ++k)
		mine.push_back(place("Pawn", Side::White, 3 + k * 37 % 390, 2 + k * 53 % 270));
	const int32_t theirs = place("Pawn", Side::Black, 150, 150);
	for(int32_t slot : mine)
	{
		ASSERT_GE(slot, 0);
		piece(slot).selected = true;
	}
	piece(theirs).selected = true;
	piece(match->kingSlot(Side::Black)).selected = true;
	const std::vector<CellRect> destinations = {CellRect{190, 130, 20, 15}};

	struct Step {
		const char *what;
		int level;
		int mouseX;
		int mouseY;
		// Selected pieces in the rows above are let go, or the first few
		// moved a cell to the right. Few frames are left to the rectangles.
		int letGoAbove;
		int moved;
		bool layered;
	};
	const Step steps[] = {
		{"the widest zoom", 0, 400, 280, -1, 0, true},
		{"the same again", 0, 400, 280, -1, 0, true},
		{"the top rows let go", 0, 400, 280, 100, 0, true},
		{"some moved", 0, 400, 280, -1, 12, true},
		{"zoomed in on whole pixels", 1, 400, 280, -1, 0, true},
		{"off whole pixels", 1, 401, 281, -1, 0, false},
		{"back to the widest", 0, 400, 280, -1, 5, true},
		{"all let go", 0, 400, 280, 280, 0, false},
	};
	BoardMarks marks;
	BoardMarks plain;
	sf::RenderTexture target;
	ASSERT_TRUE(target.create(ScreenLayout::windowWidth, ScreenLayout::windowHeight));
	auto paint = [&](BoardMarks &with, bool quads) {
		target.clear(sf::Color(40, 90, 60));
		const SelectionFrames frames = censusOf(Side::White).frames();
		with.prepareFrames(frames, !quads);
		with.drawFrames(target);
		with.prepareDestinations(screen->view(), destinations);
		with.drawDestinations(target);
		target.display();
		return target.getTexture().copyToImage();
	};
	for(const Step &step : steps)
	{
		SCOPED_TRACE(step.what);
		zoomTo(0, step.mouseX, step.mouseY);
		zoomTo(step.level, step.mouseX, step.mouseY);
		for(int32_t slot : mine)
			if(piece(slot).y < step.letGoAbove)
				piece(slot).selected = false;
		for(int k = 0; k < step.moved; ++k)
			++piece(mine[8 + k]).x;
		const sf::Image layered = paint(marks, false);
		EXPECT_EQ(marks.framesLayered(), step.layered);
		const sf::Image rectangles = paint(plain, true);
		EXPECT_FALSE(plain.framesLayered());
		EXPECT_EQ(test::differingPixels(layered, rectangles), 0);
		EXPECT_EQ(countPixels(layered, boardArea, BoardMarks::selectionColour) > 0, step.letGoAbove < 280);
	}
}

TEST_F(OverviewTest, ThePiecesWidestLayerFramesTheSelectionAsTheRectanglesDo)
{
	// At the widest zoom the pieces' layer takes the frames over the pieces:
	// the same pixels as the pieces drawn plainly and the frames as
	// rectangles after them, blinked in or out, with neighbours under a
	// frame, on the board's edges, and once every piece left is framed.
	start();
	std::vector<int32_t> mine;
	for(const sf::Vector2i &cell : {sf::Vector2i(0, 0), sf::Vector2i(399, 279), sf::Vector2i(399, 0),
		sf::Vector2i(50, 50), sf::Vector2i(51, 50), sf::Vector2i(50, 51)})
		mine.push_back(place("Pawn", Side::White, cell.x, cell.y));
	for(int k = 0; k < 40; ++k)
		mine.push_back(place("Rook", Side::White, 5 + k * 37 % 380, 60 + k * 53 % 200));
	const int32_t neighbour = place("Queen", Side::Black, 52, 50);
	ASSERT_GE(neighbour, 0);
	for(int32_t slot : mine)
	{
		ASSERT_GE(slot, 0);
		piece(slot).selected = true;
	}

	struct Case {
		const char *what;
		int level;
		int32_t frameCount;
		bool onlyFramedLeft;
		bool layerTakesFrames;
	};
	const Case cases[] = {
		{"blinked in", 0, 20, false, true},
		{"blinked out", 0, 3, false, true},
		{"one level closer", 1, 20, false, false},
		{"every piece left framed and blinked out", 0, 3, true, true},
	};
	PieceDrawing layered;
	PieceDrawing plain;
	BoardMarks marks;
	sf::RenderTexture target;
	ASSERT_TRUE(target.create(ScreenLayout::windowWidth, ScreenLayout::windowHeight));
	for(const Case &test : cases)
	{
		SCOPED_TRACE(test.what);
		if(test.onlyFramedLeft)
			for(const Piece &record : std::vector<Piece>(match->pieces()))
				if(!record.dead && !(record.selected && record.side == Side::White))
					MatchSetup(*match).removePiece(record.slot);
		zoomTo(test.level, 0, 0);
		const BoardView &view = screen->view();
		const SelectionFrames frames = censusOf(Side::White).frames();
		// The whole board shows at the widest zoom.
		if(test.level == 0)
		{
			ASSERT_EQ(frames.cells.size(), mine.size());
		}

		target.clear(sf::Color(40, 90, 60));
		const bool taken = layered.draw(target, *match, view, test.frameCount, Side::White, &frames);
		EXPECT_EQ(taken, test.layerTakesFrames);
		if(!taken)
		{
			marks.prepareFrames(frames, false);
			marks.drawFrames(target);
		}
		target.display();
		const sf::Image game = target.getTexture().copyToImage();

		target.clear(sf::Color(40, 90, 60));
		plain.drawAsTriangles(target, *match, view, test.frameCount, Side::White);
		marks.prepareFrames(frames, false);
		marks.drawFrames(target);
		target.display();
		const sf::Image rectangles = target.getTexture().copyToImage();

		EXPECT_EQ(test::differingPixels(game, rectangles), 0);
		EXPECT_GT(countPixels(game, boardArea, BoardMarks::selectionColour), 0);
	}
}

TEST_F(OverviewTest, CountsTheSelectedLivePiecesOfThePlayerByType)
{
	start();
	// Selected: two rooks, a pawn, a dead knight, an enemy queen; the player's
	// king and a bishop are not.
	const int32_t placed[] = {
		place("Rook", Side::White, 10, 10),
		place("Rook", Side::White, 12, 10),
		place("Pawn", Side::White, 14, 10),
		place("Knight", Side::White, 16, 10),
		place("Queen", Side::Black, 18, 10),
	};
	place("Bishop", Side::White, 20, 10);
	for(int32_t slot : placed)
		piece(slot).selected = true;
	MatchSetup(*match).removePiece(placed[3]);

	struct Expected {
		const char *type;
		int32_t white, black;
	};
	const Expected expected[] = {
		{"King", 0, 0}, {"Queen", 0, 1}, {"Rook", 2, 0}, {"Bishop", 0, 0}, {"Knight", 0, 0}, {"Pawn", 1, 0},
	};
	switchOn();
	for(Side side : {Side::White, Side::Black})
	{
		SCOPED_TRACE(sideName(side));
		playAs(side);
		const std::vector<int32_t> counts = censusOf(side).selectedCounts();
		frame();
		const PanelNotes::Texts &texts = screen->overview().panelNotes().countTexts();
		for(int k = 0; k < ScreenLayout::labelGroups; ++k)
		{
			const Expected &row = expected[k];
			const int32_t wanted = side == Side::White ? row.white : row.black;
			const size_t entry = static_cast<size_t>(type(row.type).index);
			EXPECT_EQ(entry, static_cast<size_t>(Match::kingType - k)) << row.type;
			EXPECT_EQ(counts[entry], wanted) << row.type;
			EXPECT_EQ(texts[k].getString().toAnsiString(), wanted ? std::to_string(wanted) : "") << row.type;
		}
	}
}

TEST_F(OverviewTest, PricesAreTheNextPurchasesGreyedUntilTheMoneyIsMore)
{
	struct Case {
		int32_t speedLevel;
		int32_t blockChance;
		int32_t money;
		const char *speedText;
		bool speedAffordable;
		const char *blockText;
		bool blockAffordable;
	};
	const Case cases[] = {
		{0, 0, 0, "10", false, "10", false},
		{0, 0, 10, "10", false, "10", false},
		{0, 0, 11, "10", true, "10", true},
		{1, 2, 30, "20", true, "50", false},
		{2, 3, 51, "50", true, "100", false},
		{5, 10, 260, "260", false, "1010", false},
		{5, 10, 261, "260", true, "1010", false},
		{5, 10, 1011, "260", true, "1010", true},
	};
	for(const Case &c : cases)
	{
		SCOPED_TRACE("level " + std::to_string(c.speedLevel) + ", block " + std::to_string(c.blockChance)
			+ ", money " + std::to_string(c.money));
		start();
		switchOn();
		playAs(Side::Black);
		const PieceType &rook = type("Rook");
		settings("Rook", Side::Black).energyRate = rook.energyPerTurn + c.speedLevel;
		settings("Rook", Side::Black).blockChance = c.blockChance;
		MatchSetup(*match).setMoney(Side::Black, c.money);
		frame();
		const PanelNotes &notes = screen->overview().panelNotes();
		const int group = Match::kingType - rook.index;
		const sf::Text &speed = notes.speedPriceTexts()[group];
		const sf::Text &block = notes.blockPriceTexts()[group];
		EXPECT_EQ(speed.getString().toAnsiString(), c.speedText);
		EXPECT_EQ(block.getString().toAnsiString(), c.blockText);
		EXPECT_EQ(speed.getFillColor() != PanelNotes::greyed, c.speedAffordable);
		EXPECT_EQ(block.getFillColor() != PanelNotes::greyed, c.blockAffordable);
		// The other side's settings do not show.
		EXPECT_EQ(notes.speedPriceTexts()[group + 1].getString().toAnsiString(), "10");

		// The match agrees: a purchase goes through exactly when not greyed.
		screen->runCommand("speed_rook");
		EXPECT_EQ(match->settings(Side::Black, rook).energyRate > rook.energyPerTurn + c.speedLevel,
			c.speedAffordable);
	}
}

TEST_F(OverviewTest, TheNotesAreTheNewSidesInTheFrameRightAfterTab)
{
	// Tab between two frames, with no update between them: the counts and
	// prices drawn are already those of the side now commanded.
	start();
	switchOn();
	const int32_t rook = place("Rook", Side::White, 10, 10);
	piece(rook).selected = true;
	settings("Rook", Side::Black).blockChance = 4;
	const Match &game = *match;
	auto expectNotesFor = [&](Side side) {
		frame();
		const PanelNotes &notes = screen->overview().panelNotes();
		const std::vector<int32_t> selected = censusOf(side).selectedCounts();
		for(int k = 0; k < ScreenLayout::labelGroups; ++k)
		{
			const size_t entry = static_cast<size_t>(Match::kingType - k);
			const PieceType &type = *game.chessSet()[entry];
			SCOPED_TRACE(type.name);
			EXPECT_EQ(notes.countTexts()[k].getString().toAnsiString(),
				selected[entry] ? std::to_string(selected[entry]) : "");
			EXPECT_EQ(notes.blockPriceTexts()[k].getString().toAnsiString(),
				std::to_string(PanelNotes::blockPrice(game, side, type).amount));
		}
	};
	expectNotesFor(Side::White);
	EXPECT_EQ(screen->overview().panelNotes().countTexts()[Match::kingType - type("Rook").index].getString()
		.toAnsiString(), "1");
	send(keyPress(sf::Keyboard::Tab));
	ASSERT_EQ(screen->controlledSide(), Side::Black);
	expectNotesFor(Side::Black);
	EXPECT_NE(PanelNotes::blockPrice(game, Side::Black, type("Rook")).amount,
		PanelNotes::blockPrice(game, Side::White, type("Rook")).amount);
	send(keyPress(sf::Keyboard::Tab));
	expectNotesFor(Side::White);
}

TEST_F(OverviewTest, TheNotesCopiedFromTheirPictureAreThePlainNotesToThePixel)
{
	// Counts of one and four digits, prices greyed and affordable for both
	// sides, money crossing prices from one frame to the next, a chess set
	// with fewer types than groups: each frame the notes are drawn from
	// their picture and the plain way over a background that differs from
	// pixel to pixel, where a pixel painted or left out wrongly shows.
	start();
	const sf::Font &font = screen->panel().font();
	const int32_t rook = place("Rook", Side::White, 10, 10);
	ASSERT_GE(rook, 0);
	piece(rook).selected = true;
	for(int k = 0; k < 1234; ++k)
	{
		const int32_t pawn = place("Pawn", Side::White, 20 + k % 300, 20 + k / 300);
		ASSERT_GE(pawn, 0);
		piece(pawn).selected = true;
	}
	piece(place("Queen", Side::Black, 50, 100)).selected = true;
	settings("Rook", Side::White).energyRate = type("Rook").energyPerTurn + 2;
	settings("Knight", Side::White).blockChance = 3;
	settings("Queen", Side::Black).blockChance = 30;

	struct Step {
		const char *what;
		Side player;
		int32_t money;
		// Types the chess set lacks, from the top group down.
		int missingTypes;
	};
	const Step steps[] = {
		{"White, nothing affordable", Side::White, 0, 0},
		{"White, the lowest prices affordable", Side::White, 30, 0},
		{"the rook's speed price crossed", Side::White, 51, 0},
		{"the knight's block price crossed", Side::White, 101, 0},
		{"back below every price", Side::White, 5, 0},
		{"Black, all affordable", Side::Black, 9011, 0},
		{"Black, the queen's block price just not covered", Side::Black, 9010, 0},
		{"three types", Side::White, 30, 3},
		{"the whole set again", Side::White, 30, 0},
	};

	sf::Image pattern;
	pattern.create(1280, 900);
	for(unsigned y = 0; y < pattern.getSize().y; ++y)
		for(unsigned x = 0; x < pattern.getSize().x; ++x)
			pattern.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 7 + y * 3),
				static_cast<sf::Uint8>((x * 5) ^ (y * 11)), static_cast<sf::Uint8>(x + y * 13)));
	sf::Texture background;
	ASSERT_TRUE(background.loadFromImage(pattern));
	sf::RenderTexture window, larger;
	ASSERT_TRUE(window.create(ScreenLayout::windowWidth, ScreenLayout::windowHeight));
	ASSERT_TRUE(larger.create(1280, 900));
	auto paint = [&](sf::RenderTexture &target, PanelNotes &notes, const PanelNotes::Shown &shown,
		bool plainly) {
		target.clear(sf::Color::Black);
		target.draw(sf::Sprite(background));
		notes.prepare(shown);
		if(plainly)
			notes.drawPlainly(target);
		else
			notes.draw(target);
		target.display();
		return target.getTexture().copyToImage();
	};

	PanelNotes copied;
	PanelNotes plain;
	for(const Step &step : steps)
	{
		SCOPED_TRACE(step.what);
		MatchSetup(*match).setMoney(step.player, step.money);
		PanelNotes::Shown shown = PanelNotes::shownFor(*match, step.player, censusOf(step.player).selectedCounts(), font);
		for(int k = 0; k < step.missingTypes; ++k)
			shown.typed[k] = false;
		const sf::Image wanted = paint(window, plain, shown, true);
		EXPECT_GT(test::differingPixels(wanted, pattern), 2000);
		// The frame that paints the picture anew, and one that only copies.
		for(int frame = 0; frame < 2; ++frame)
		{
			EXPECT_EQ(test::differingPixels(paint(window, copied, shown, false), wanted), 0) << "frame " << frame;
			EXPECT_TRUE(copied.drewFromPicture());
		}
	}
	const PanelNotes::Texts &counts = copied.countTexts();
	EXPECT_EQ(counts[Match::kingType - type("Pawn").index].getString().toAnsiString(), "1234");
	EXPECT_EQ(counts[Match::kingType - type("Rook").index].getString().toAnsiString(), "1");

	// A window of another size takes the notes the plain way, and the
	// picture still serves the usual one afterwards.
	const PanelNotes::Shown shown = PanelNotes::shownFor(*match, Side::White, censusOf(Side::White).selectedCounts(), font);
	EXPECT_EQ(test::differingPixels(paint(larger, copied, shown, false), paint(larger, plain, shown, true)), 0);
	EXPECT_FALSE(copied.drewFromPicture());
	EXPECT_EQ(test::differingPixels(paint(window, copied, shown, false), paint(window, plain, shown, true)), 0);
	EXPECT_TRUE(copied.drewFromPicture());
}

TEST(MatchNotesTest, TheWordIsForTheSideThePlayerCommands)
{
	struct Case {
		MatchResult result;
		Side player;
		const char *word;
	};
	const Case cases[] = {
		{MatchResult::WhiteWins, Side::White, "Victory"},
		{MatchResult::WhiteWins, Side::Black, "Defeat"},
		{MatchResult::BlackWins, Side::White, "Defeat"},
		{MatchResult::BlackWins, Side::Black, "Victory"},
		{MatchResult::Draw, Side::White, "No winner"},
		{MatchResult::Draw, Side::Black, "No winner"},
		{MatchResult::Running, Side::White, ""},
		{MatchResult::Running, Side::Black, ""},
	};
	for(const Case &c : cases)
		EXPECT_EQ(MatchNotes::resultWord(c.result, c.player), c.word)
			<< resultText(c.result) << " for " << sideName(c.player);
}

TEST(MatchNotesTest, TheLengthIsThePlayingTimeAndTheSteps)
{
	EXPECT_EQ(MatchNotes::lengthText(sf::microseconds(0), 0), "Match length 0:00:00, 0 steps");
	EXPECT_EQ(MatchNotes::lengthText(sf::microseconds(59999999), 999), "Match length 0:00:59, 999 steps");
	EXPECT_EQ(MatchNotes::lengthText(sf::microseconds(3725000000), 223500), "Match length 1:02:05, 223,500 steps");
	EXPECT_EQ(MatchNotes::lengthText(sf::microseconds(36000000000), 2160000), "Match length 10:00:00, 2,160,000 steps");
}

TEST_F(OverviewTest, PausedAndTheEndShowInWords)
{
	start();
	switchOn();
	frame();
	EXPECT_EQ(screen->overview().matchNotes().pausedText().getString().toAnsiString(), "");
	send(keyPress(sf::Keyboard::Space));
	frame();
	EXPECT_EQ(screen->overview().matchNotes().pausedText().getString().toAnsiString(), "PAUSED");
	send(keyPress(sf::Keyboard::Space));

	for(int frames = 0; frames < 30; ++frames)
		screen->update();
	MatchSetup(*match).removePiece(match->kingSlot(Side::White));
	screen->update();
	ASSERT_EQ(match->result(), MatchResult::BlackWins);
	const int32_t steps = match->steps();
	frame();
	const MatchNotes &notes = screen->overview().matchNotes();
	EXPECT_EQ(notes.wordText().getString().toAnsiString(), "Defeat");
	const std::string length = notes.lengthLine().getString().toAnsiString();
	EXPECT_EQ(length.rfind("Match length 0:00:", 0), 0u) << length;
	EXPECT_NE(length.find(", " + std::to_string(steps) + " steps"), std::string::npos) << length;
	playAs(Side::Black);
	frame();
	EXPECT_EQ(notes.wordText().getString().toAnsiString(), "Victory");
	EXPECT_EQ(notes.lengthLine().getString().toAnsiString(), length);
}

TEST_F(OverviewTest, TheMapShowsBothKingsInTheirColours)
{
	start();
	switchOn();
	const sf::Vector2i white = OverviewMap::pixelOf(Board::width - 1, Board::height - 1);
	const sf::Vector2i black = OverviewMap::pixelOf(0, 0);
	sf::Image image = frame();
	EXPECT_EQ(image.getPixel(white.x, white.y), OverviewMap::ownKing);
	EXPECT_EQ(image.getPixel(black.x, black.y), OverviewMap::enemyKing);
	playAs(Side::Black);
	image = frame();
	EXPECT_EQ(image.getPixel(white.x, white.y), OverviewMap::enemyKing);
	EXPECT_EQ(image.getPixel(black.x, black.y), OverviewMap::ownKing);

	// A piece is a dot of its side; the cover is the board's, at half size.
	const int32_t rook = place("Rook", Side::White, 101, 60);
	image = frame();
	const sf::Vector2i dot = OverviewMap::pixelOf(101, 60);
	EXPECT_EQ(image.getPixel(dot.x, dot.y), OverviewMap::whiteDot);
	MatchSetup(*match).removePiece(rook);
	image = frame();
	const sf::Color empty = screen->overview().map().paintedAt(50, 30);
	EXPECT_EQ(image.getPixel(dot.x, dot.y), empty);
	EXPECT_EQ(empty, sf::Color(96, 96, 96));
}

TEST_F(OverviewTest, TheMapShowsWhatItPaintedAfterEveryChange)
{
	// The map hands over only the rows that changed, to two textures in
	// turn: every frame must still show each map pixel as painted, under
	// the kings' marks aside.
	start();
	switchOn();
	const sf::Vector2i kings[] = {OverviewMap::pixelOf(0, 0), OverviewMap::pixelOf(Board::width - 1,
		Board::height - 1)};
	auto wrongPixels = [&]() {
		const sf::Image image = frame();
		int wrong = 0;
		for(int y = 0; y < OverviewMap::height; ++y)
			for(int x = 0; x < OverviewMap::width; ++x)
			{
				const sf::Vector2i at(OverviewMap::left + x, OverviewMap::top + y);
				bool marked = false;
				for(const sf::Vector2i &king : kings)
					marked = marked || (std::abs(at.x - king.x) <= 4 && std::abs(at.y - king.y) <= 4);
				wrong += !marked && image.getPixel(at.x, at.y) != screen->overview().map().paintedAt(x, y);
			}
		return wrong;
	};
	EXPECT_EQ(wrongPixels(), 0);
	const int32_t top = place("Rook", Side::White, 10, 3);
	EXPECT_EQ(wrongPixels(), 0);
	const int32_t bottom = place("Pawn", Side::Black, 300, 270);
	EXPECT_EQ(wrongPixels(), 0);
	MatchSetup(*match).removePiece(top);
	EXPECT_EQ(wrongPixels(), 0);
	const int32_t middle = place("Queen", Side::White, 150, 140);
	EXPECT_EQ(wrongPixels(), 0);
	EXPECT_EQ(screen->overview().map().paintedAt(75, 70), OverviewMap::whiteDot);
	playAs(Side::Black);
	EXPECT_EQ(wrongPixels(), 0);
	MatchSetup(*match).removePiece(bottom);
	MatchSetup(*match).removePiece(middle);
	EXPECT_EQ(wrongPixels(), 0);
	EXPECT_EQ(wrongPixels(), 0);
	playAs(Side::White);
	EXPECT_EQ(wrongPixels(), 0);
}

TEST(MapCardTest, MarksPaintThePixelsTheRenderersRectanglesCover)
{
	// Rectangles with edges on whole and half pixels and a hair beside a
	// pixel's middle, over a background and a map, cut to the card: painted
	// into the one picture and drawn as rectangles over the two pictures,
	// every pixel agrees.
	const sf::IntRect area(100, 50, 64, 48);
	const sf::IntRect mapArea(110, 60, 8, 6);
	sf::Image background;
	background.create(area.width, area.height, sf::Color(30, 40, 50));
	for(int k = 0; k < area.width; ++k)
		background.setPixel(k, static_cast<unsigned>(k % area.height), sf::Color(200, static_cast<uint8_t>(k), 9));
	std::vector<uint8_t> map;
	for(int k = 0; k < mapArea.width * mapArea.height; ++k)
		map.insert(map.end(), {static_cast<uint8_t>(k * 5), 90, static_cast<uint8_t>(255 - k), 255});

	const float hair = 1.f / 1024.f, more = 1.f / 100.f;
	const float edges[] = {0.f, .5f, .5f - hair, .5f + hair, .5f - more, .5f + more, .25f, .75f, .998f};
	struct Rect {
		const char *what;
		float left, top, width, height;
	};
	std::vector<Rect> rects = {
		{"across the map", 105.5f, 58.5f, 20.f, 1.f},
		{"over the card's corner", 96.3f, 44.7f, 8.f, 8.f},
		{"over the card's far corner", 160.5f, 94.5f, 9.f, 9.f},
		{"half a pixel wide", 140.5f, 70.f, .5f, 3.f},
	};
	for(size_t k = 0; k < std::size(edges); ++k)
		rects.push_back({"edge fractions", 120.f + edges[k], 52.f + 5 * k + edges[(k + 3) % std::size(edges)],
			3.f + edges[(k + 5) % std::size(edges)], 2.f + edges[(k + 1) % std::size(edges)]});
	sf::VertexArray marks(sf::Triangles);
	const sf::Color colours[] = {sf::Color(255, 140, 0), sf::Color::White, sf::Color(235, 40, 40)};
	for(size_t k = 0; k < rects.size(); ++k)
		Quads::addRect(marks, sf::FloatRect(rects[k].left, rects[k].top, rects[k].width, rects[k].height),
			colours[k % 3], sf::FloatRect(area));

	sf::RenderTexture target;
	ASSERT_TRUE(target.create(ScreenLayout::windowWidth, ScreenLayout::windowHeight));
	target.clear(sf::Color(0, 255, 255));
	MapCard card(area);
	card.setBackground(background);
	card.compose(map, mapArea, marks);
	card.draw(target);
	target.display();
	const sf::Image picture = target.getTexture().copyToImage();
	EXPECT_EQ(card.copied(), sf::Shader::isAvailable());

	target.clear(sf::Color(0, 255, 255));
	sf::Texture under, mapTexture;
	ASSERT_TRUE(under.loadFromImage(background));
	ASSERT_TRUE(mapTexture.create(mapArea.width, mapArea.height));
	mapTexture.update(map.data());
	sf::Sprite underSprite(under), mapSprite(mapTexture);
	underSprite.setPosition(static_cast<float>(area.left), static_cast<float>(area.top));
	mapSprite.setPosition(static_cast<float>(mapArea.left), static_cast<float>(mapArea.top));
	target.draw(underSprite);
	target.draw(mapSprite);
	target.draw(marks);
	target.display();
	const sf::Image plain = target.getTexture().copyToImage();

	for(int y = area.top - 2; y < area.top + area.height + 2; ++y)
	{
		std::string a, b;
		for(int x = area.left - 2; x < area.left + area.width + 2; ++x)
		{
			auto code = [&](sf::Color c) { return c == colours[0] ? 'o' : c == colours[1] ? 'w' : c == colours[2] ? 'r' : '.'; };
			a += code(picture.getPixel(x, y));
			b += code(plain.getPixel(x, y));
		}
		std::printf("%3d %s   %s\n", y, a.c_str(), b.c_str());
	}
	for(int y = area.top - 2; y < area.top + area.height + 2; ++y)
		for(int x = area.left - 2; x < area.left + area.width + 2; ++x)
			EXPECT_EQ(picture.getPixel(x, y), plain.getPixel(x, y)) << "(" << x << ", " << y << ")";
	for(const sf::Color &colour : colours)
		EXPECT_GT(countPixels(plain, area, colour), 0);
}

TEST_F(OverviewTest, TheCardAsOnePictureIsWhatItsPartsPaintOneOverTheOther)
{
	// The card drawn as one picture and the plain way, frame after frame as
	// the side, the kings, the destinations, the view and the match change:
	// every pixel of the window agrees.
	start();
	for(int k = 0; k < 40; ++k)
		place(k % 3 ? "Pawn" : "Knight", k % 2 ? Side::White : Side::Black, 20 + k * 9, 30 + k * 5);
	struct Step {
		const char *what;
		Side player;
		// The view: zoomed in about a window point, then moved by cells.
		int level;
		sf::Vector2i about;
		sf::Vector2f moved;
		// Where the kings stand for the frame (-1: where the match has
		// them) and the destinations marked.
		sf::Vector2i whiteKing, blackKing;
		std::vector<CellRect> destinations;
		// Match steps run before the frame.
		int steps;
		// The player's rally rectangles marked, and whether the ring round
		// the player's king is lit.
		std::vector<CellRect> rallies;
		bool threatened;
	};
	const std::vector<Step> steps = {
		{"the start", Side::White, 0, {0, 0}, {0.f, 0.f}, {-1, -1}, {-1, -1}, {}, 0, {}, false},
		{"the same again", Side::White, 0, {0, 0}, {0.f, 0.f}, {-1, -1}, {-1, -1}, {}, 0, {}, false},
		{"Black", Side::Black, 0, {0, 0}, {0.f, 0.f}, {-1, -1}, {-1, -1}, {}, 0, {}, false},
		{"destinations on odd and even cells", Side::Black, 0, {0, 0}, {0.f, 0.f}, {-1, -1}, {-1, -1},
			{{51, 41, 30, 20}, {50, 40, 31, 21}, {1, 1, 1, 1}, {0, 0, 3, 3}, {397, 1, 3, 278}, {120, 90, 2, 2}}, 0, {},
			false},
		{"kings on the map's edges", Side::White, 0, {0, 0}, {0.f, 0.f}, {0, 140}, {399, 1},
			{{51, 41, 30, 20}}, 0, {}, false},
		{"kings on the other edges", Side::White, 0, {0, 0}, {0.f, 0.f}, {200, 279}, {1, 0}, {}, 0, {}, false},
		{"kings in the far corners, meeting", Side::Black, 0, {0, 0}, {0.f, 0.f}, {398, 278}, {399, 279}, {}, 0, {},
			false},
		{"close by the top-left corner", Side::White, 8, {0, 0}, {0.f, 0.f}, {3, 2}, {-1, -1},
			{{11, 7, 9, 5}}, 0, {}, false},
		{"close by the bottom-right corner", Side::White, 8, {799, 559}, {-500.f, -500.f}, {-1, -1}, {-1, -1},
			{}, 0, {}, false},
		{"scrolled off whole pixels", Side::Black, 5, {0, 0}, {-1.8f * 7, -1.8f * 11}, {-1, -1}, {-1, -1},
			{{60, 45, 7, 9}}, 0, {}, false},
		{"zoomed about an odd point", Side::White, 3, {401, 281}, {0.f, 0.f}, {-1, -1}, {-1, -1}, {}, 0, {}, false},
		{"after the match moved pieces", Side::White, 0, {0, 0}, {0.f, 0.f}, {-1, -1}, {-1, -1},
			{{51, 41, 30, 20}}, 23, {}, false},
		{"and again, the map not yet due", Side::White, 4, {600, 100}, {0.f, 0.f}, {-1, -1}, {-1, -1},
			{{51, 41, 30, 20}}, 3, {}, false},
		{"Black after more steps", Side::Black, 0, {0, 0}, {0.f, 0.f}, {-1, -1}, {-1, -1}, {}, 40, {}, false},
		{"White, the kings at the edges", Side::White, 1, {10, 10}, {0.f, 0.f}, {0, 279}, {399, 0}, {}, 2, {},
			false},
		{"rallies beside destinations and on the edges", Side::White, 0, {0, 0}, {0.f, 0.f}, {-1, -1}, {-1, -1},
			{{51, 41, 30, 20}}, 0, {{51, 41, 30, 20}, {0, 0, 1, 1}, {398, 270, 2, 10}, {200, 100, 3, 4}}, false},
		{"a rally alone, zoomed", Side::Black, 6, {300, 200}, {0.f, 0.f}, {-1, -1}, {-1, -1}, {}, 0,
			{{100, 100, 50, 50}}, false},
		{"the king's ring lit", Side::White, 0, {0, 0}, {0.f, 0.f}, {-1, -1}, {-1, -1}, {}, 0, {}, true},
		{"the ring lit round a king in a corner, the other's close by", Side::Black, 0, {0, 0}, {0.f, 0.f},
			{3, 2}, {0, 0}, {}, 0, {}, true},
		{"the ring dark again", Side::Black, 0, {0, 0}, {0.f, 0.f}, {3, 2}, {0, 0}, {}, 0, {}, false},
	};

	OverviewMap card;
	OverviewMap plain;
	sf::RenderTexture target;
	ASSERT_TRUE(target.create(ScreenLayout::windowWidth, ScreenLayout::windowHeight));
	const sf::Font &font = screen->panel().font();
	auto paint = [&](OverviewMap &map, bool plainly, const BoardView &view, const Step &step) {
		target.clear(sf::Color(0, 255, 255));
		map.prepare(*match, view, step.player, step.destinations, step.rallies, step.threatened, font);
		if(plainly)
			map.drawPlainly(target);
		else
			map.draw(target);
		target.display();
		return target.getTexture().copyToImage();
	};
	for(const Step &step : steps)
	{
		SCOPED_TRACE(step.what);
		for(int k = 0; k < step.steps; ++k)
			screen->update();
		BoardView view;
		view.zoomAt(step.level, step.about.x, step.about.y);
		view.moveBy(step.moved.x, step.moved.y);
		ASSERT_EQ(view.zoomLevel(), step.level);

		// The kings stand where the step puts them for this frame alone.
		Piece &white = piece(match->kingSlot(Side::White));
		Piece &black = piece(match->kingSlot(Side::Black));
		const sf::Vector2i whiteWas(white.x, white.y), blackWas(black.x, black.y);
		if(step.whiteKing.x >= 0)
			std::tie(white.x, white.y) = std::make_tuple(step.whiteKing.x, step.whiteKing.y);
		if(step.blackKing.x >= 0)
			std::tie(black.x, black.y) = std::make_tuple(step.blackKing.x, step.blackKing.y);
		const sf::Image picture = paint(card, false, view, step);
		const sf::Image parts = paint(plain, true, view, step);
		std::tie(white.x, white.y) = std::make_tuple(whiteWas.x, whiteWas.y);
		std::tie(black.x, black.y) = std::make_tuple(blackWas.x, blackWas.y);

		EXPECT_EQ(card.cardCopied(), sf::Shader::isAvailable());
		EXPECT_EQ(test::differingPixels(picture, parts), 0);
		// The marks show: the player's king, and the destinations' frames.
		EXPECT_GT(countPixels(parts, OverviewMap::area(), OverviewMap::ownKing), 0);
		EXPECT_EQ(countPixels(parts, OverviewMap::area(), OverviewMap::destinationFrame) > 0,
			!step.destinations.empty());
		EXPECT_EQ(countPixels(parts, OverviewMap::area(), OverviewMap::rallyFrame) > 0, !step.rallies.empty());
		EXPECT_EQ(countPixels(parts, OverviewMap::area(), OverviewMap::threatRing) > 0, step.threatened);
	}
	EXPECT_GT(match->steps(), 60);
}

TEST_F(OverviewTest, OffTheFrameIsWhatItWas)
{
	start();
	place("Rook", Side::White, 100, 100);
	const int32_t pawn = place("Pawn", Side::White, 120, 100);
	piece(pawn).selected = true;
	piece(pawn).destination = CellRect{50, 50, 20, 20};
	send(keyPress(sf::Keyboard::Space));
	screen->update();
	const sf::Image before = frame();

	switchOn();
	const sf::Image on = frame();
	EXPECT_GT(test::differingPixels(before, on), 1000);
	send(keyPress(sf::Keyboard::M));
	EXPECT_EQ(test::differingPixels(before, frame()), 0);

	// Under the help picture nothing of it shows either.
	send(keyPress(sf::Keyboard::Slash));
	const sf::Image help = frame();
	send(keyPress(sf::Keyboard::M));
	EXPECT_EQ(test::differingPixels(help, frame()), 0);
}

TEST_F(OverviewTest, OnOrOffTheMatchPlaysTheSame)
{
	// Two screens on matches of one seed get the same input, and one of
	// them the overview and its map besides.
	start();
	std::unique_ptr<Match> otherMatch;
	std::unique_ptr<MatchScreen> other;
	{
		test::InDirectory there(dir.path());
		std::string problem;
		otherMatch = Match::load(seed, problem);
		ASSERT_TRUE(otherMatch) << problem;
		other = std::make_unique<MatchScreen>(*otherMatch, PausableClock());
		other->handleEvent(keyPress(sf::Keyboard::Slash));
	}
	auto both = [&](const sf::Event &event) {
		screen->handleEvent(event);
		other->handleEvent(event);
	};
	switchOn();
	for(int step = 0; step < 600; ++step)
	{
		if(step == 100)
		{
			both(mouseMove(0, 0));
			both(mousePress(sf::Mouse::Left, 0, 0));
			both(mouseMove(800, 560));
			both(mouseRelease(sf::Mouse::Left, 800, 560));
			both(mousePress(sf::Mouse::Right, 300, 200));
			both(mouseMove(340, 240));
			both(mouseRelease(sf::Mouse::Right, 340, 240));
		}
		if(step == 200)
		{
			// The map's clicks and drags, the overview's key.
			click(900, 620);
			send(mousePress(sf::Mouse::Left, 850, 600));
			send(mouseMove(1000, 700));
			send(mouseRelease(sf::Mouse::Left, 1000, 700));
			send(mouseMove(400, 280));
			other->handleEvent(mouseMove(400, 280));
			send(keyPress(sf::Keyboard::M));
			send(keyPress(sf::Keyboard::M));
		}
		screen->update();
		other->update();
		// Only the screen with the overview draws.
		if(step % 50 == 0)
			frame();
	}
	ASSERT_EQ(match->steps(), otherMatch->steps());
	ASSERT_EQ(match->pieces().size(), otherMatch->pieces().size());
	for(size_t slot = 0; slot < match->pieces().size(); ++slot)
	{
		const Piece &a = match->piece(static_cast<int32_t>(slot)), &b = otherMatch->piece(static_cast<int32_t>(slot));
		EXPECT_TRUE(a.dead == b.dead && a.x == b.x && a.y == b.y && a.side == b.side && a.energy == b.energy
			&& a.selected == b.selected && a.destination == b.destination
			&& (a.type ? a.type->index : -1) == (b.type ? b.type->index : -1))
			<< "slot " << slot;
	}
	EXPECT_EQ(MatchSetup(*match).generator().next(), MatchSetup(*otherMatch).generator().next());
	EXPECT_GT(match->liveCount(Side::White) + match->liveCount(Side::Black), 30);
}

// The kings start in the board's corners: their marks stay inside the map's
// border there, as everything else on the map does.
TEST_F(OverviewTest, TheKingsMarksStayInsideTheMap)
{
	start();
	switchOn();
	const sf::Image image = frame();
	const sf::IntRect map = OverviewMap::area();
	int inside = 0;
	for(int y = map.top - 6; y < map.top + map.height + 6; ++y)
		for(int x = map.left - 6; x < map.left + map.width + 6; ++x)
		{
			const sf::Color colour = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
			if(colour != OverviewMap::ownKing && colour != OverviewMap::enemyKing)
				continue;
			EXPECT_TRUE(map.contains(x, y)) << "a king's colour at " << x << ", " << y;
			++inside;
		}
	// Each corner mark shows its quarter of 7 x 7 inside: 4 x 4 pixels.
	EXPECT_EQ(inside, 2 * 4 * 4);
}

// A map pixel stands for a block of 2 x 2 cells and shows the side that
// alone covers more of them: a single covered cell decides its block, in
// whichever corner of the block it lies. A knight covers cells in all four
// corners of blocks around it, from any cell.
TEST_F(OverviewTest, ASingleCoveredCellDecidesItsBlockInEveryCorner)
{
	start();
	switchOn();
	const sf::Color white(
		static_cast<uint8_t>((BoardPicture::cellColour(0, 0, 0, 1, Side::White).r
			+ BoardPicture::cellColour(1, 0, 0, 1, Side::White).r) / 2),
		static_cast<uint8_t>((BoardPicture::cellColour(0, 0, 0, 1, Side::White).g
			+ BoardPicture::cellColour(1, 0, 0, 1, Side::White).g) / 2),
		static_cast<uint8_t>((BoardPicture::cellColour(0, 0, 0, 1, Side::White).b
			+ BoardPicture::cellColour(1, 0, 0, 1, Side::White).b) / 2));
	const int jumps[8][2] = {{1, 2}, {2, 1}, {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
	std::set<int> corners;
	for(const sf::Vector2i at : {sf::Vector2i(100, 100), sf::Vector2i(141, 100), sf::Vector2i(180, 141),
			sf::Vector2i(221, 181)})
	{
		const int32_t knight = place("Knight", Side::White, at.x, at.y);
		frame();
		for(const auto &jump : jumps)
		{
			const int x = at.x + jump[0], y = at.y + jump[1];
			// A block that also holds the knight shows its dot.
			if(x / 2 == at.x / 2 && y / 2 == at.y / 2)
				continue;
			corners.insert(x % 2 + 2 * (y % 2));
			EXPECT_EQ(screen->overview().map().paintedAt(x / 2, y / 2), white)
				<< "cell " << x << ", " << y << " of a knight at " << at.x << ", " << at.y;
		}
		MatchSetup(*match).removePiece(knight);
	}
	EXPECT_EQ(corners.size(), 4u);
}
