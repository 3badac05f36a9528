// The shipped pictures and Button list: the generator's output for the shipped
// data set, the sizes the game cuts the pictures by, a panel that leaves the
// board visible and carries the game's texts beside their captions, Buttons
// that lie on their painted controls, and piece pictures that tell the types
// apart.

#include "pictures/HelpPicture.h"
#include "pictures/IconPicture.h"
#include "support/SharedContext.h"
#include "support/TestSupport.h"

#include "app/GameOptions.h"
#include "board/Board.h"
#include "content/Behaviour.h"
#include "content/ChessSet.h"
#include "foundation/ResourcePaths.h"
#include "screen/ScreenLayout.h"
#include "screen/board/BoardView.h"
#include "screen/board/SpriteSheet.h"
#include "screen/panel/ButtonList.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Text.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
	const int panelHalf = 1024;
	const sf::IntRect window(0, 0, 1024, 768);
	// Where the game writes on the panel (size 18 texts): the four status
	// lines at the lower left, whose glyphs start a few pixels below their
	// line tops, and the three label lines of each of the six type groups.
	const sf::IntRect statusTexts(0, 564, 251, 146);
	const sf::IntRect labelColumn(940, 72, 84, 478);
	// How the game places those labels: group k's line l at
	// (940, 72 + 80k + 26l), 18 pixels high. A rate may run to five digits,
	// a block chance to three.
	const int labelLeft = 940, groupTop = 72, groupSpacing = 80, lineSpacing = 26;
	const unsigned labelSize = 18;
	const int rateDigits = 5, blockDigits = 3;

	sf::Image shipped(const std::string &gamePath)
	{
		sf::Image image;
		EXPECT_TRUE(image.loadFromFile(test::sourceDir() + "/" + gamePath)) << gamePath;
		return image;
	}

	int luminance(sf::Color c)
	{
		return (2126 * c.r + 7152 * c.g + 722 * c.b) / 10000;
	}

	bool contains(const sf::IntRect &area, int x, int y)
	{
		return x >= area.left && y >= area.top && x < area.left + area.width && y < area.top + area.height;
	}

	// The mean brightness of a line of pixels in one panel half, from (x, y)
	// length steps of (dx, dy).
	double lineLuminance(const sf::Image &panel, int half, int x, int y, int dx, int dy, int length)
	{
		long sum = 0;
		for(int i = 0; i < length; ++i)
			sum += luminance(panel.getPixel(half * panelHalf + x + dx * i, y + dy * i));
		return static_cast<double>(sum) / length;
	}

	// The edge of the rectangle that is not a painted rim darker than the
	// panel just outside it, or nothing when all four are.
	std::string edgeOffRim(const sf::Image &panel, int half, const sf::IntRect &r)
	{
		const int right = r.left + r.width - 1, bottom = r.top + r.height - 1;
		const struct {
			const char *name;
			int x, y, outX, outY, dx, dy, length;
		} edges[] = {
			{"top", r.left, r.top, r.left, r.top - 1, 1, 0, r.width},
			{"bottom", r.left, bottom, r.left, bottom + 1, 1, 0, r.width},
			{"left", r.left, r.top, r.left - 1, r.top, 0, 1, r.height},
			{"right", right, r.top, right + 1, r.top, 0, 1, r.height},
		};
		for(const auto &e : edges)
			if(lineLuminance(panel, half, e.x, e.y, e.dx, e.dy, e.length) + 20.0
					> lineLuminance(panel, half, e.outX, e.outY, e.dx, e.dy, e.length))
				return e.name;
		return "";
	}

	sf::Font gameFont()
	{
		sf::Font font;
		EXPECT_TRUE(font.loadFromFile(test::sourceDir() + "/" + ResourcePaths::fontFile));
		return font;
	}

	// The right end of the widest whole number of that many digits, drawn as
	// the game draws a label.
	int widestNumberEnd(const sf::Font &font, int digits)
	{
		float right = 0.f;
		for(char digit = '0'; digit <= '9'; ++digit)
		{
			sf::Text text(std::string(digits, digit), font, labelSize);
			text.setPosition(static_cast<float>(labelLeft), 0.f);
			const sf::FloatRect bounds = text.getGlobalBounds();
			right = std::max(right, bounds.left + bounds.width);
		}
		return static_cast<int>(std::ceil(right));
	}

	// The captioned parts of the readouts: right of the widest rate and
	// block chance, on their lines, down to the readout's foot.
	std::vector<sf::IntRect> captionAreas(const sf::Font &font)
	{
		std::vector<sf::IntRect> areas;
		const int lineEnds[] = {widestNumberEnd(font, rateDigits), widestNumberEnd(font, blockDigits)};
		for(int k = 0; k < 6; ++k)
			for(int line = 1; line <= 2; ++line)
			{
				const int left = lineEnds[line - 1] + 1;
				areas.emplace_back(left, groupTop + groupSpacing * k + lineSpacing * line, window.width - left, 23);
			}
		return areas;
	}

	bool cellsEqual(const sf::Image &sheet, const sf::IntRect &a, const sf::IntRect &b)
	{
		for(int y = 0; y < a.height; ++y)
			for(int x = 0; x < a.width; ++x)
				if(sheet.getPixel(a.left + x, a.top + y) != sheet.getPixel(b.left + x, b.top + y))
					return false;
		return true;
	}
}

TEST(Pictures, HaveTheSizesTheGameCutsThemBy)
{
	const sf::Image sheet = shipped(ResourcePaths::pieceSpritesFile);
	const sf::IntRect last = spriteRect(BoardView::zoomLevels - 1, Side::White, 5);
	EXPECT_EQ(sheet.getSize().y, static_cast<unsigned>(spriteSheetHeight));
	EXPECT_GE(sheet.getSize().x, static_cast<unsigned>(last.left + last.width));
	EXPECT_EQ(shipped(ResourcePaths::panelImageFile).getSize(), sf::Vector2u(2 * panelHalf, 1024));

	// The help covers the whole window, panel and board alike.
	const sf::Image help = shipped(ResourcePaths::helpImageFile);
	ASSERT_EQ(help.getSize(), sf::Vector2u(1024, 768));
	for(unsigned y = 0; y < 768; ++y)
		for(unsigned x = 0; x < 1024; ++x)
			ASSERT_EQ(help.getPixel(x, y).a, 255) << "help picture pixel (" << x << ", " << y << ")";
}

TEST(Pictures, PanelShowsTheBoardAndCarriesTheTextsInBothHalves)
{
	const sf::Image panel = shipped(ResourcePaths::panelImageFile);
	ASSERT_EQ(panel.getSize(), sf::Vector2u(2 * panelHalf, 1024));
	const std::vector<sf::IntRect> captions = captionAreas(gameFont());
	auto captioned = [&](int x, int y) {
		return std::any_of(captions.begin(), captions.end(), [&](const sf::IntRect &r) { return contains(r, x, y); });
	};
	// White's half is light under the black texts, Black's dark under the
	// white ones. The labels' column is plain wherever a label can reach;
	// only right of the widest rate and block chance may a caption stand.
	const struct {
		int half;
		const char *name;
		bool light;
	} halves[] = {{0, "White", true}, {1, "Black", false}};
	for(const auto &half : halves)
		for(int y = 0; y < window.height; ++y)
			for(int x = 0; x < window.width; ++x)
			{
				const sf::Color pixel = panel.getPixel(half.half * panelHalf + x, y);
				if(contains(ScreenLayout::boardArea(), x, y))
				{
					ASSERT_EQ(pixel.a, 0) << half.name << " half covers the board at (" << x << ", " << y << ")";
					continue;
				}
				ASSERT_EQ(pixel.a, 255) << half.name << " half lets the board show at (" << x << ", " << y << ")";
				if(contains(statusTexts, x, y) || (contains(labelColumn, x, y) && !captioned(x, y)))
				{
					if(half.light)
						ASSERT_GE(luminance(pixel), 140) << "too dark for black text at (" << x << ", " << y << ")";
					else
						ASSERT_LE(luminance(pixel), 100) << "too light for white text at (" << x << ", " << y << ")";
				}
			}
}

TEST(Pictures, PanelCaptionsTheRateAndTheBlockChanceInBothHalves)
{
	// Bare numbers beside "Speed +" and "Block +" read like piece counts: each
	// of the twelve has words beside it, in the room its widest value leaves
	// (the test above keeps them out of the labels' way).
	const sf::Image panel = shipped(ResourcePaths::panelImageFile);
	ASSERT_EQ(panel.getSize(), sf::Vector2u(2 * panelHalf, 1024));
	const std::vector<sf::IntRect> areas = captionAreas(gameFont());
	for(int half = 0; half < 2; ++half)
		for(const sf::IntRect &area : areas)
		{
			ASSERT_GE(area.width, 12) << "no room for a caption at (" << area.left << ", " << area.top << ")";
			// The readout's own brightness, and ink that stands out of it.
			const int plain = luminance(panel.getPixel(half * panelHalf + area.left, area.top + 1));
			int ink = 0;
			for(int y = area.top; y < area.top + area.height; ++y)
				for(int x = area.left; x < area.left + area.width; ++x)
					ink += std::abs(luminance(panel.getPixel(half * panelHalf + x, y)) - plain) > 60;
			EXPECT_GE(ink, 15) << "no caption at (" << area.left << ", " << area.top << ") in half " << half;
		}
}

TEST(Pictures, ButtonsRunEveryCommandOnceFromTheirPaintedControls)
{
	const std::vector<ButtonRecord> buttons = readButtonList(test::sourceDir() + "/" + ResourcePaths::buttonListFile);
	const sf::Image panel = shipped(ResourcePaths::panelImageFile);
	ASSERT_EQ(buttons.size(), commandNames().size());

	std::map<std::string, int> uses;
	for(const ButtonRecord &button : buttons)
		++uses[button.name];
	for(const std::string &command : commandNames())
		EXPECT_EQ(uses[command], 1) << command;

	for(size_t i = 0; i < buttons.size(); ++i)
	{
		const sf::IntRect &r = buttons[i].rect;
		const std::string &name = buttons[i].name;
		sf::IntRect overlap;
		ASSERT_GT(r.width, 2) << name;
		ASSERT_GT(r.height, 2) << name;
		EXPECT_TRUE(r.left >= 1 && r.top >= 1 && r.left + r.width < window.width && r.top + r.height < window.height)
			<< name << " leaves the window";
		EXPECT_FALSE(r.intersects(ScreenLayout::boardArea())) << name << " lies over the board";
		EXPECT_FALSE(r.intersects(labelColumn)) << name << " lies over the labels";
		EXPECT_FALSE(r.intersects(statusTexts)) << name << " lies over the status texts";
		for(size_t j = 0; j < i; ++j)
			EXPECT_FALSE(r.intersects(buttons[j].rect, overlap)) << name << " overlaps " << buttons[j].name;

		// The Button's edge is the painted control's dark rim, with the
		// lighter panel just outside it, in both halves.
		for(int half = 0; half < 2; ++half)
			EXPECT_EQ(edgeOffRim(panel, half, r), "") << name << " is off its painted control in half " << half;
	}
}

TEST(Pictures, EverySheetCellHoldsItsOwnPicture)
{
	const sf::Image sheet = shipped(ResourcePaths::pieceSpritesFile);
	ASSERT_EQ(sheet.getSize().y, static_cast<unsigned>(spriteSheetHeight));
	for(int level = 0; level < BoardView::zoomLevels; ++level)
		for(Side side : {Side::Black, Side::White})
			for(int position = 0; position < 6; ++position)
			{
				const sf::IntRect cell = spriteRect(level, side, position);
				const char *sideName = side == Side::White ? "White" : "Black";
				int opaque = 0;
				for(int y = 0; y < cell.height; ++y)
					for(int x = 0; x < cell.width; ++x)
						opaque += sheet.getPixel(cell.left + x, cell.top + y).a > 0;
				EXPECT_GT(opaque, 0) << sideName << " position " << position << " at level " << level << " is empty";

				// Told apart from the other types at the same size, and from
				// the other side's picture of the same type.
				for(int other = 0; other < position; ++other)
					EXPECT_FALSE(cellsEqual(sheet, cell, spriteRect(level, side, other)))
						<< sideName << " positions " << other << " and " << position << " look alike at level " << level;
				EXPECT_FALSE(cellsEqual(sheet, cell, spriteRect(level, otherSide(side), position)))
					<< "both sides look alike at position " << position << ", level " << level;
			}
}

namespace {
	// What a player sees of a pixel at a glance: the cell showing through,
	// or a dark or a light part of the piece.
	int shade(sf::Color c)
	{
		return c.a < 128 ? 0 : luminance(c) < 128 ? 1 : 2;
	}

	int differingPixels(const sf::Image &sheet, const sf::IntRect &a, const sf::IntRect &b)
	{
		int count = 0;
		for(int y = 0; y < a.height; ++y)
			for(int x = 0; x < a.width; ++x)
				count += shade(sheet.getPixel(a.left + x, a.top + y)) != shade(sheet.getPixel(b.left + x, b.top + y));
		return count;
	}

	// The first row of the cell where the picture covers the cell.
	int topRow(const sf::Image &sheet, const sf::IntRect &cell)
	{
		for(int y = 0; y < cell.height; ++y)
			for(int x = 0; x < cell.width; ++x)
				if(sheet.getPixel(cell.left + x, cell.top + y).a >= 128)
					return y;
		return cell.height;
	}
}

TEST(Pictures, TypesDifferInShapeFromEightPixelsUp)
{
	// From 8 pixels a cell the pictures are meant to be read: any two types
	// differ in at least a sixteenth of the cell, counting only what shows at
	// a glance (cell, dark or light), not a shade of a colour.
	const sf::Image sheet = shipped(ResourcePaths::pieceSpritesFile);
	ASSERT_EQ(sheet.getSize().y, static_cast<unsigned>(spriteSheetHeight));
	const char *const names[] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King"};
	for(int level = 0; level < BoardView::zoomLevels; ++level)
	{
		const int f = BoardView::zoomFactors[level];
		if(f < 8)
			continue;
		for(Side side : {Side::Black, Side::White})
		{
			const char *sideName = side == Side::White ? "White" : "Black";
			for(int a = 0; a < 6; ++a)
				for(int b = a + 1; b < 6; ++b)
					EXPECT_GE(differingPixels(sheet, spriteRect(level, side, a), spriteRect(level, side, b)), f * f / 16)
						<< sideName << " " << names[a] << " and " << names[b] << " at " << f << " pixels";
			// The queen and the rook were once mistaken for each other: the
			// rook is the squat one, the queen's crown stands above it.
			const int rook = topRow(sheet, spriteRect(level, side, 3));
			const int queen = topRow(sheet, spriteRect(level, side, 4));
			EXPECT_GE(rook - queen, std::max(1, f / 12)) << sideName << " rook and queen at " << f << " pixels";
		}
	}
}

TEST(Pictures, ShippedPicturesAreTheGeneratorsWorkOnTheShippedDataSet)
{
	// Painting a copy of the data set anew must give what ships: a picture
	// left behind by a change of the data set (a rate, a name, a behaviour)
	// or of the generator shows here. The text needs the display the tests
	// run under.
	test::TempDir dir;
	test::copyShippedResources(dir.path());
	const test::ProgramRun run = test::runProgram(dir.path(),
		"mkdir icons && '" + test::binaryDir() + "/tools/velmor-pictures' Resources icons");
	ASSERT_EQ(run.code, 0) << run.err;

	// The data set's pictures, and the desktop icon in every size.
	std::vector<std::pair<std::string, std::string>> files;
	for(const std::string &file : {ResourcePaths::pieceSpritesFile, ResourcePaths::panelImageFile,
			ResourcePaths::helpImageFile})
		files.emplace_back(file, dir / file);
	for(int size : iconSizes())
		files.emplace_back("packaging/icons/" + iconFileName(size), dir / ("icons/" + iconFileName(size)));
	for(const auto &[file, paintedFile] : files)
	{
		const sf::Image ships = shipped(file);
		sf::Image painted;
		ASSERT_TRUE(painted.loadFromFile(paintedFile)) << file;
		ASSERT_EQ(painted.getSize(), ships.getSize()) << file;
		// Another graphics driver may round a blend by a step or two.
		int differing = 0;
		sf::Vector2u first;
		for(unsigned y = 0; y < ships.getSize().y; ++y)
			for(unsigned x = 0; x < ships.getSize().x; ++x)
			{
				const sf::Color a = ships.getPixel(x, y), b = painted.getPixel(x, y);
				if(std::abs(a.r - b.r) > 4 || std::abs(a.g - b.g) > 4 || std::abs(a.b - b.b) > 4
					|| std::abs(a.a - b.a) > 4)
				{
					if(!differing++)
						first = sf::Vector2u(x, y);
				}
			}
		EXPECT_EQ(differing, 0) << file << " is not what scripts/make-pictures paints now, first at (" << first.x
			<< ", " << first.y << ")";
	}
	EXPECT_EQ(test::readFile(dir / ResourcePaths::buttonListFile),
		test::readFile(test::sourceDir() + "/" + ResourcePaths::buttonListFile));
}

TEST(Pictures, HelpExampleShowsTheKingsStartingValuesFromTheDataSet)
{
	// A data set whose king gains 57 a frame and whose behaviour list starts
	// every type on Phalanx: the help's example group must say so.
	test::TempDir dir;
	test::copyShippedResources(dir.path());
	const std::string resources = dir / "Resources/";
	std::string king = test::readFile(resources + "Pieces/king");
	const std::vector<std::string> kingLines = test::lines(king);
	ASSERT_GE(kingLines.size(), 2u);
	ASSERT_EQ(kingLines[0], "King");
	king.replace(king.find(kingLines[1]), kingLines[1].size(), "57");
	test::writeFile(resources + "Pieces/king", king);
	test::writeFile(resources + "AI/behaviours", "hunter phalanx soldier\n");

	const std::unique_ptr<BehaviourList> behaviours = loadBehaviours(nullptr, resources);
	const std::unique_ptr<ChessSet> chessSet = loadChessSet(nullptr, resources);
	ASSERT_EQ(chessSet->size(), 6u);
	const std::array<std::string, 3> expected = {"Phalanx", "57", "0"};
	EXPECT_EQ(helpExampleLabels(*behaviours, *chessSet), expected);
}

// The foot of the help picture names every option of the game's command line,
// those of a network match too, with what Space and Tab do in one.
TEST(Pictures, HelpNamesEveryOptionOfTheCommandLine)
{
	const std::vector<std::string> lines = helpCommandLines();
	ASSERT_EQ(lines.size(), 2u);
	const std::string usage = GameOptions::usage();
	std::set<std::string> options;
	const std::regex option("--[a-z]+(-[a-z]+)*");
	for(auto found = std::sregex_iterator(usage.begin(), usage.end(), option); found != std::sregex_iterator(); ++found)
		options.insert(found->str());
	// The picture is the help: it need not name --help.
	options.erase("--help");
	const std::set<std::string> known = {"--host", "--join", "--load", "--opponent", "--record", "--rejoin-wait",
		"--replay", "--seed", "--side", "--watch"};
	EXPECT_EQ(options, known);
	for(const std::string &name : options)
	{
		// A whole option, alone or in brackets: "--seed" is not found in
		// "--seeds".
		const std::regex named("(^|[ \\[])" + name + "($|[^a-z])");
		EXPECT_TRUE(std::regex_search(lines[0], named) || std::regex_search(lines[1], named))
			<< name << " is missing from the help's options:\n" << lines[0] << "\n" << lines[1];
	}
	EXPECT_NE(lines[1].find("Space pauses both"), std::string::npos) << lines[1];
	EXPECT_NE(lines[1].find("Tab keeps your side"), std::string::npos) << lines[1];
}

TEST(Pictures, TheIconShowsTheKingOnTheBoardInEverySize)
{
	// Each size the desktop asks for: square, opaque, the enemy's magenta in
	// the top-left corner and the player's green in the bottom-right one, and
	// the king standing over the middle.
	const sf::Color magentaCells[] = {sf::Color(159, 64, 159), sf::Color(191, 128, 191)};
	const sf::Color greenCells[] = {sf::Color(64, 159, 64), sf::Color(128, 191, 128)};
	auto isOneOf = [](sf::Color c, const sf::Color (&colours)[2]) { return c == colours[0] || c == colours[1]; };
	for(int size : iconSizes())
	{
		SCOPED_TRACE(size);
		const sf::Image icon = shipped("packaging/icons/" + iconFileName(size));
		ASSERT_EQ(icon.getSize(), sf::Vector2u(size, size));
		int pieceInMiddle = 0;
		for(int y = 0; y < size; ++y)
			for(int x = 0; x < size; ++x)
			{
				const sf::Color c = icon.getPixel(x, y);
				ASSERT_EQ(c.a, 255) << "(" << x << ", " << y << ")";
				const bool middle = x >= size / 4 && x < size * 3 / 4 && y >= size / 4 && y < size * 3 / 4;
				pieceInMiddle += middle && !isOneOf(c, magentaCells) && !isOneOf(c, greenCells)
					&& c != sf::Color(64, 64, 64) && c != sf::Color(128, 128, 128);
			}
		EXPECT_TRUE(isOneOf(icon.getPixel(0, 0), magentaCells));
		EXPECT_TRUE(isOneOf(icon.getPixel(size - 1, size - 1), greenCells));
		EXPECT_GE(pieceInMiddle, size * size / 16) << "no king over the middle";
	}
}
