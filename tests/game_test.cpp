// Building a match and its screen: what the match and the screen hold and log
// once they are built, how they cope with a data set that lacks a font or
// pictures, and how a data set that cannot make a match is refused.

#include "app/Game.h"
#include "app/GameWindow.h"
#include "foundation/Random.h"
#include "match/Match.h"
#include "match/MatchSetup.h"
#include "match/PiecePool.h"
#include "screen/KeyState.h"
#include "screen/MatchScreen.h"
#include "screen/ScreenLayout.h"
#include "screen/board/BoardPicture.h"
#include "screen/board/BoardView.h"
#include "support/Events.h"
#include "support/SharedContext.h"
#include "support/TestSupport.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {
	namespace fs = std::filesystem;
	using test::keyPress;
	using test::mousePress;
	using test::mouseMove;
	using test::mouseWheel;

	const char *const shippedBehaviours[] = {"hunter", "soldier", "cautious", "charge", "phalanx"};
	const char *const shippedPieces[] = {"pawn", "knight", "bishop", "rook", "queen", "king"};

	bool noKeys(sf::Keyboard::Key)
	{
		return false;
	}

	int errorEntries(const std::vector<std::string> &entries)
	{
		int errors = 0;
		for(const std::string &entry : entries)
			errors += entry.compare(0, 6, "ERROR:") == 0;
		return errors;
	}

	// The shipped data set in a folder of its own, with a Button list of our
	// own so that the Buttons do not hang on the shipped panel.
	class GameTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			test::writeFile(dir / "Resources/buttons",
				"10 20 30 40 help\n"
				"900 50 100 20 select_all\n"
				"\n"
				"0 700 64 32 switch_control\n");
			here.reset(new test::InDirectory(dir.path()));
			keyIsPressed = &noKeys;
		}

		void TearDown() override
		{
			keyIsPressed = &sf::Keyboard::isKeyPressed;
		}

		// The match and its screen as the game builds them at the start.
		std::unique_ptr<Game> build(uint32_t seed = 7)
		{
			auto menu = std::make_unique<Game>(seed);
			EXPECT_TRUE(menu->screen()) << menu->problem();
			return menu;
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		test::LogCapture log;
	};
}

TEST_F(GameTest, LogsTheBehavioursThenTheChessSetAndNothingElse)
{
	std::unique_ptr<Game> menu = build();
	ASSERT_TRUE(menu->screen());

	std::vector<std::string> entries = test::lines(log.entries());
	size_t at = 0;
	auto next = [&](const std::string &expected) {
		ASSERT_LT(at, entries.size()) << "missing entry " << expected;
		EXPECT_EQ(entries[at], expected);
		++at;
	};
	auto nextStartingWith = [&](const std::string &prefix) {
		ASSERT_LT(at, entries.size()) << "missing entry " << prefix;
		EXPECT_EQ(entries[at].compare(0, prefix.size(), prefix), 0) << entries[at];
		++at;
	};

	next("INFO:    Loading behaviours");
	for(const char *name : shippedBehaviours)
	{
		next(std::string("INFO:    Loading behaviour: ") + name);
		nextStartingWith("INFO:    Name: ");
	}
	next("INFO:    Loading chess set");
	for(const char *name : shippedPieces)
	{
		next(std::string("INFO:    Loading piece: ") + name);
		nextStartingWith("INFO:    Piece name: ");
		nextStartingWith("INFO:    Energy per turn: ");
		nextStartingWith("INFO:    Material value: ");
		nextStartingWith("INFO:    Sprite position: ");
		nextStartingWith("INFO:    Offset count: ");
	}
	// The screen logs nothing when its pictures and its font are there.
	EXPECT_EQ(at, entries.size()) << log.entries();
}

TEST_F(GameTest, PlacesTheKingsWithTheFirstTwoDrawsOfTheMatch)
{
	const unsigned seed = 4711;
	Random expected(seed);
	const int blackEnergy = expected.next() % 1000;
	const int whiteEnergy = expected.next() % 1000;
	const int thirdDraw = expected.next();
	// Two different draws, or the test could not tell the kings apart.
	ASSERT_NE(blackEnergy, whiteEnergy);

	// The match draws from its own generator and leaves the C library's
	// alone.
	std::srand(99);
	const int firstOf99 = std::rand();
	std::srand(99);

	std::unique_ptr<Game> menu = build(seed);
	ASSERT_TRUE(menu->screen());
	Match &match = *menu->match();
	EXPECT_EQ(std::rand(), firstOf99);
	const PieceType *kingType = match.chessSet()[Match::kingType].get();
	ASSERT_EQ(kingType->name, "King");

	struct Expected {
		int32_t slot;
		Side side;
		int32_t x;
		int32_t y;
		int energy;
	};
	const Expected kings[] = {
		{0, Side::Black, 0, 0, blackEnergy},
		{1, Side::White, 399, 279, whiteEnergy},
	};
	EXPECT_EQ(match.kingSlot(Side::Black), 0);
	EXPECT_EQ(match.kingSlot(Side::White), 1);
	for(const Expected &king : kings)
	{
		const Piece &piece = match.piece(king.slot);
		EXPECT_FALSE(piece.dead);
		EXPECT_EQ(piece.type, kingType);
		EXPECT_EQ(piece.side, king.side);
		EXPECT_EQ(piece.x, king.x);
		EXPECT_EQ(piece.y, king.y);
		EXPECT_EQ(piece.slot, king.slot);
		EXPECT_EQ(piece.energy, king.energy);
		EXPECT_FALSE(piece.selected);
		EXPECT_EQ(match.board().occupantAt(Board::countIndex(king.x, king.y)), king.slot);
	}
	// The kings' cover is on the board: the Black king covers (1, 1).
	EXPECT_EQ(match.board().blackCoverAt(Board::countIndex(1, 1)), 1);
	EXPECT_EQ(match.board().whiteCoverAt(Board::countIndex(398, 278)), 1);

	// Only the two kings: every other record is still dead, and the next
	// piece goes to slot 2.
	int live = 0;
	for(const Piece &piece : match.pieces())
		live += !piece.dead;
	EXPECT_EQ(live, 2);
	EXPECT_EQ(match.pieces().size(), static_cast<size_t>(PiecePool::initialSlots));

	// Building the screen drew nothing: the match's next draw is the third
	// of the seed.
	EXPECT_EQ(MatchSetup(match).generator().next(), thirdDraw);
	EXPECT_EQ(MatchSetup(match).placePiece(*match.chessSet()[0], Side::White, 200, 100), 2);
}

TEST_F(GameTest, StartsWithThePlayerOnWhiteAndTheHelpShown)
{
	std::unique_ptr<Game> menu = build();
	ASSERT_TRUE(menu->screen());
	const Match &match = *menu->match();
	const MatchScreen &screen = *menu->screen();

	EXPECT_EQ(&screen.match(), &match);
	EXPECT_EQ(match.money(Side::White), 0);
	EXPECT_EQ(match.money(Side::Black), 0);
	EXPECT_FALSE(match.over());
	EXPECT_EQ(match.result(), MatchResult::Running);
	EXPECT_EQ(match.steps(), 0);
	EXPECT_EQ(match.counted(Side::White), 0);
	EXPECT_EQ(match.counted(Side::Black), 0);

	EXPECT_TRUE(screen.helpShown());
	EXPECT_EQ(screen.controlledSide(), Side::White);
	EXPECT_FALSE(screen.paused());
	EXPECT_FALSE(screen.selecting());
	EXPECT_FALSE(screen.ordering());
	EXPECT_EQ(screen.frameCount(), 0);
	EXPECT_FALSE(screen.clock().isPaused());

	EXPECT_EQ(screen.dragRectangle().getFillColor(), sf::Color::Transparent);
	EXPECT_EQ(screen.dragRectangle().getOutlineThickness(), 2.f);
	EXPECT_EQ(screen.dragRectangle().getSize(), sf::Vector2f(0.f, 0.f));
	EXPECT_TRUE(screen.panel().resultText().getString().isEmpty());

	// The view starts at level 0 with the board at the window's corner.
	const float widest = static_cast<float>(BoardView::zoomFactors[0]);
	EXPECT_EQ(screen.view().zoomLevel(), 0);
	EXPECT_EQ(screen.view().position(), sf::Vector2f(0.f, 0.f));
	EXPECT_EQ(screen.view().placement().getScale(), sf::Vector2f(widest, widest));
}

// The screen starts with the mouse in the window at (400, 400), where no edge
// scrolls the view: a drag begun before any mouse move runs to that point,
// and edge scrolling works before the mouse ever enters.
TEST_F(GameTest, StartsWithTheMouseInTheWindowAt400By400)
{
	std::unique_ptr<Game> menu = build();
	ASSERT_TRUE(menu->screen());
	MatchScreen &screen = *menu->screen();

	screen.handleEvent(mouseWheel(2, 400, 280));
	const sf::Vector2f zoomed = screen.view().position();
	ASSERT_LT(zoomed.x, 0.f);
	screen.update();
	EXPECT_EQ(screen.view().position(), zoomed);

	screen.handleEvent(mousePress(sf::Mouse::Left, 100, 60));
	ASSERT_TRUE(screen.selecting());
	screen.update();
	EXPECT_EQ(screen.dragRectangle().getPosition(), sf::Vector2f(100.f, 60.f));
	EXPECT_EQ(screen.dragRectangle().getSize(), sf::Vector2f(300.f, 340.f));

	screen.handleEvent(mouseMove(5, 300));
	screen.update();
	EXPECT_GT(screen.view().position().x, zoomed.x);
}

// The first frame that finds the match over uploads the board picture, with
// no pause toggle asking for it.
TEST_F(GameTest, StartsWithTheBoardPictureDueForUpload)
{
	std::unique_ptr<Game> menu = build();
	ASSERT_TRUE(menu->screen());
	Match &match = *menu->match();
	MatchScreen &screen = *menu->screen();

	const PieceType &rook = *match.typeNamed("Rook");
	MatchSetup(match).placePiece(rook, Side::White, 200, 140);
	const int x = 201, y = 140;
	ASSERT_EQ(match.board().sidesAt(Board::countIndex(x, y)), Board::whiteCovers);
	const sf::Color tinted = BoardPicture::cellColour(x, y, 0, 1, Side::White);
	ASSERT_NE(tinted, BoardPicture::cellColour(x, y, 0, 0, Side::White));
	ASSERT_NE(screen.picture().texture().copyToImage().getPixel(x, y), tinted);

	MatchSetup(match).removePiece(match.kingSlot(Side::Black));
	match.step();
	ASSERT_TRUE(match.over());
	screen.update();
	EXPECT_EQ(screen.picture().texture().copyToImage().getPixel(x, y), tinted);
}

TEST_F(GameTest, SetsUpThePanelTextsBlackInTheirPlaces)
{
	std::unique_ptr<Game> menu = build();
	ASSERT_TRUE(menu->screen());
	const ControlPanel &panel = menu->screen()->panel();

	struct Placed {
		const sf::Text *text;
		float x;
		float y;
	};
	std::vector<Placed> texts = {
		{&panel.countText(Side::White), ScreenLayout::statusLeft, ScreenLayout::statusTops[0]},
		{&panel.countText(Side::Black), ScreenLayout::statusLeft, ScreenLayout::statusTops[1]},
		{&panel.moneyText(), ScreenLayout::statusLeft, ScreenLayout::statusTops[2]},
	};
	for(int k = 0; k < ScreenLayout::labelGroups; ++k)
	{
		float top = ScreenLayout::groupTop + ScreenLayout::groupSpacing * k;
		texts.push_back({&panel.behaviourLabels()[k], ScreenLayout::labelColumn, top});
		texts.push_back({&panel.energyLabels()[k], ScreenLayout::labelColumn, top + ScreenLayout::lineSpacing});
		texts.push_back({&panel.blockLabels()[k], ScreenLayout::labelColumn, top + 2 * ScreenLayout::lineSpacing});
	}
	for(const Placed &placed : texts)
	{
		EXPECT_EQ(placed.text->getPosition(), sf::Vector2f(placed.x, placed.y));
		EXPECT_EQ(placed.text->getFillColor(), sf::Color::Black);
		EXPECT_EQ(placed.text->getFont(), &panel.font());
		EXPECT_EQ(placed.text->getCharacterSize(), ScreenLayout::characterSize);
		// Every text lies on the panel, off the board area.
		EXPECT_TRUE(placed.x >= ScreenLayout::boardAreaWidth || placed.y >= ScreenLayout::boardAreaHeight)
			<< placed.x << "," << placed.y;
	}
	// The labels' lines follow each other downwards, group after group.
	EXPECT_GT(ScreenLayout::lineSpacing, 0.f);
	EXPECT_GE(ScreenLayout::groupSpacing, 3 * ScreenLayout::lineSpacing);
	EXPECT_EQ(panel.clockText().getPosition(), sf::Vector2f(ScreenLayout::statusLeft, ScreenLayout::statusTops[3]));
	EXPECT_GE(ScreenLayout::statusTops[3], ScreenLayout::boardAreaHeight);
	EXPECT_EQ(panel.clockText().getFont(), &panel.font());
	EXPECT_EQ(panel.clockText().getCharacterSize(), ScreenLayout::characterSize);
	// The status texts get their strings from the first frame on.
	EXPECT_TRUE(panel.countText(Side::White).getString().isEmpty());
	EXPECT_TRUE(panel.clockText().getString().isEmpty());
}

TEST_F(GameTest, FillsTheLabelsKingAtTheTop)
{
	std::unique_ptr<Game> menu = build();
	ASSERT_TRUE(menu->screen());
	const Match &match = *menu->match();
	const ControlPanel &panel = menu->screen()->panel();
	ASSERT_EQ(match.chessSet().size(), 6u);
	EXPECT_EQ(match.chessSet()[0]->name, "Pawn");
	ASSERT_GE(match.behaviours().size(), 2u);
	EXPECT_EQ(match.behaviours()[1]->name, "Soldier");

	for(int k = 0; k < ScreenLayout::labelGroups; ++k)
	{
		const PieceType &type = *match.chessSet()[Match::kingType - k];
		// Every type follows the second behaviour of the list at first.
		EXPECT_EQ(panel.behaviourLabels()[k].getString(), "Soldier") << "group " << k;
		EXPECT_EQ(panel.energyLabels()[k].getString(), std::to_string(type.energyPerTurn)) << "group " << k;
		EXPECT_EQ(panel.blockLabels()[k].getString(), "0") << "group " << k;
	}
	// The top group is the king's, the bottom one the pawn's.
	EXPECT_EQ(panel.energyLabels()[0].getString(), "20");
	EXPECT_EQ(panel.energyLabels()[5].getString(), "32");
}

TEST_F(GameTest, ReadsTheButtonsEveryHighlightTransparent)
{
	std::unique_ptr<Game> menu = build();
	ASSERT_TRUE(menu->screen());
	const ControlPanel &panel = menu->screen()->panel();

	const sf::IntRect rects[] = {{10, 20, 30, 40}, {900, 50, 100, 20}, {0, 700, 64, 32}};
	const char *const names[] = {"help", "select_all", "switch_control"};
	ASSERT_EQ(panel.buttonRects().size(), 3u);
	ASSERT_EQ(panel.buttonShapes().size(), 3u);
	ASSERT_EQ(panel.buttonNames().size(), 3u);
	for(size_t i = 0; i < 3; ++i)
	{
		EXPECT_EQ(panel.buttonRects()[i], rects[i]);
		EXPECT_EQ(panel.buttonNames()[i], names[i]);
		const sf::RectangleShape &shape = panel.buttonShapes()[i];
		EXPECT_EQ(shape.getPosition(), sf::Vector2f(float(rects[i].left), float(rects[i].top)));
		EXPECT_EQ(shape.getSize(), sf::Vector2f(float(rects[i].width), float(rects[i].height)));
		EXPECT_EQ(shape.getFillColor(), sf::Color::Transparent);
		EXPECT_EQ(shape.getOutlineThickness(), 0.f);
	}
}

TEST_F(GameTest, AMissingFontIsOneErrorAndTheMatchGoesOn)
{
	fs::remove(dir / "Resources/Fonts/trabajo/Trabajo.otf");
	std::unique_ptr<Game> menu = build();
	ASSERT_TRUE(menu->screen());

	std::vector<std::string> entries = test::lines(log.entries());
	EXPECT_EQ(errorEntries(entries), 1) << log.entries();
	// One entry and its continuation, after everything the loaders said.
	ASSERT_FALSE(entries.empty());
	EXPECT_EQ(entries.back(), "ERROR:   Could not load font Resources/Fonts/trabajo/Trabajo.otf");
	EXPECT_NE(log.text().find("\nERROR:   Could not load font Resources/Fonts/trabajo/Trabajo.otf"),
		std::string::npos);

	// The texts exist all the same, with the empty font.
	const ControlPanel &panel = menu->screen()->panel();
	EXPECT_EQ(panel.moneyText().getFont(), &panel.font());
	EXPECT_EQ(panel.behaviourLabels()[0].getString(), "Soldier");
	EXPECT_EQ(menu->match()->kingSlot(Side::Black), 0);
	EXPECT_EQ(menu->match()->kingSlot(Side::White), 1);
}

namespace {
	// Window points on the panel that no text, label or Button covers; the
	// panel picture and the help picture paint them when they are there.
	const sf::Vector2u bareOfTexts[] = {{1020, 20}, {1020, 765}, {780, 760}, {860, 700}};
	const sf::Color clearColour(1, 2, 3, 255);

	// The screen drawn over the clear colour, the help shown or not.
	sf::Image drawnScreen(MatchScreen &screen, bool helpShown)
	{
		if(screen.helpShown() != helpShown)
			screen.handleEvent(keyPress(sf::Keyboard::Slash));
		sf::RenderTexture target;
		EXPECT_TRUE(target.create(ScreenLayout::windowWidth, ScreenLayout::windowHeight));
		target.clear(clearColour);
		target.draw(screen);
		target.display();
		return target.getTexture().copyToImage();
	}
}

TEST_F(GameTest, MissingPicturesGoOnSilently)
{
	// With the pictures, the panel and the help paint the bare points: what
	// follows could not pass by drawing nothing at all.
	{
		std::unique_ptr<Game> shipped = build();
		ASSERT_TRUE(shipped->screen());
		EXPECT_GT(shipped->screen()->pieceDrawing().sheet().getSize().x, 0u);
		for(bool help : {true, false})
		{
			sf::Image drawn = drawnScreen(*shipped->screen(), help);
			for(const sf::Vector2u &point : bareOfTexts)
				EXPECT_NE(drawn.getPixel(point.x, point.y), clearColour)
					<< "help " << help << " at " << point.x << "," << point.y;
		}
	}

	fs::remove_all(dir / "Resources/Images");
	test::LogCapture quiet;
	std::unique_ptr<Game> menu = build();
	ASSERT_TRUE(menu->screen());
	MatchScreen &screen = *menu->screen();

	for(const std::string &entry : test::lines(quiet.entries()))
		EXPECT_EQ(entry.compare(0, 5, "INFO:"), 0) << entry;
	EXPECT_EQ(screen.pieceDrawing().sheet().getSize(), sf::Vector2u(0, 0));
	EXPECT_EQ(menu->match()->kingSlot(Side::Black), 0);
	EXPECT_EQ(menu->match()->kingSlot(Side::White), 1);
	EXPECT_TRUE(screen.helpShown());
	// Neither the panel picture nor the help picture draws anything.
	for(bool help : {true, false})
	{
		sf::Image drawn = drawnScreen(screen, help);
		for(const sf::Vector2u &point : bareOfTexts)
			EXPECT_EQ(drawn.getPixel(point.x, point.y), clearColour)
				<< "help " << help << " at " << point.x << "," << point.y;
	}
}

namespace {
	struct UnusableCase {
		const char *name;
		const char *pieceList;
		const char *behaviourList;
		const char *reason;
	};

	const UnusableCase unusableCases[] = {
		{"FiveTypes", "pawn knight bishop rook queen", "hunter soldier cautious charge phalanx",
			"Chess set needs at least 6 piece types, found 5"},
		{"OneBehaviour", "pawn knight bishop rook queen king", "hunter",
			"Behaviour list needs at least 2 behaviours, found 1"},
		{"NoPieceListAndNoBehaviours", nullptr, nullptr,
			"Behaviour list needs at least 2 behaviours, found 0; Chess set needs at least 6 piece types, found 0"},
	};

	// A failure shows what the lists held; a list left out is a missing file.
	void PrintTo(const UnusableCase &data, std::ostream *out)
	{
		*out << data.name << ": piece list ";
		if(data.pieceList)
			*out << '"' << data.pieceList << '"';
		else
			*out << "missing";
		*out << ", behaviour list ";
		if(data.behaviourList)
			*out << '"' << data.behaviourList << '"';
		else
			*out << "missing";
	}

	class UnusableDataTest : public ::testing::TestWithParam<UnusableCase> {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			const UnusableCase &data = GetParam();
			if(data.pieceList)
				test::writeFile(dir / "Resources/Pieces/pieces", data.pieceList);
			else
				fs::remove(dir / "Resources/Pieces/pieces");
			if(data.behaviourList)
				test::writeFile(dir / "Resources/AI/behaviours", data.behaviourList);
			else
				fs::remove(dir / "Resources/AI/behaviours");
		}

		test::TempDir dir;
	};
}

// The match refuses the data set and says why; the screen holder then builds
// nothing.
TEST_P(UnusableDataTest, MakesNoMatchAndSaysWhy)
{
	test::InDirectory here(dir.path());
	const std::string reason = GetParam().reason;

	std::string problem;
	EXPECT_EQ(Match::load(7, problem), nullptr);
	EXPECT_EQ(problem, reason);

	Game menu(7);
	EXPECT_EQ(menu.problem(), reason);
	EXPECT_EQ(menu.match(), nullptr);
	EXPECT_EQ(menu.screen(), nullptr);
	sf::RenderTexture target;
	ASSERT_TRUE(target.create(64, 64));
	target.clear(sf::Color::Transparent);
	target.draw(menu);
	target.display();
	EXPECT_EQ(target.getTexture().copyToImage().getPixel(10, 10), sf::Color::Transparent);
}

// The window's start tells the reason once, in the log and on standard error,
// and nothing of the match may run.
TEST_P(UnusableDataTest, StopsWithTheReasonInTheLogAndOnStandardError)
{
	test::InDirectory here(dir.path());
	test::LogCapture log;

	GameWindow interface;
	testing::internal::CaptureStderr();
	const bool started = interface.init(7);
	std::string errorOutput = testing::internal::GetCapturedStderr();

	const std::string reason = GetParam().reason;
	EXPECT_FALSE(started);
	// The window opens first, and the graphics library may write notices of
	// its own there; the game's one line is the last.
	std::vector<std::string> errorLines = test::lines(errorOutput);
	ASSERT_FALSE(errorLines.empty());
	EXPECT_EQ(errorLines.back(), reason);
	const std::string lastLine = reason + "\n";
	ASSERT_GE(errorOutput.size(), lastLine.size());
	EXPECT_EQ(errorOutput.substr(errorOutput.size() - lastLine.size()), lastLine);
	EXPECT_EQ(errorOutput.find(reason), errorOutput.rfind(reason)) << errorOutput;
	std::vector<std::string> entries = test::lines(log.entries());
	ASSERT_FALSE(entries.empty());
	EXPECT_EQ(entries.back(), "ERROR:   " + reason);
	EXPECT_EQ(errorEntries(entries), 1);

	// Nothing was built past the loading, and events reach no match.
	ASSERT_TRUE(interface.game);
	EXPECT_EQ(interface.game->match(), nullptr);
	EXPECT_EQ(interface.game->screen(), nullptr);
	interface.handleEvent(mouseWheel(1, 400, 280));
	interface.handleEvent(mousePress(sf::Mouse::Left, 400, 280));
	sf::RenderTexture target;
	ASSERT_TRUE(target.create(64, 64));
	target.clear(sf::Color::Transparent);
	target.draw(*interface.game);
	target.display();
	EXPECT_EQ(target.getTexture().copyToImage().getPixel(10, 10), sf::Color::Transparent);
}

INSTANTIATE_TEST_SUITE_P(Data, UnusableDataTest, ::testing::ValuesIn(unusableCases),
	[](const ::testing::TestParamInfo<UnusableCase> &info) { return std::string(info.param.name); });

TEST(GameBinaryTest, ExitsWithStatusOneOnAChessSetOfFiveTypes)
{
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "the game needs an X display";
	test::TempDir dir;
	test::copyShippedResources(dir.path());
	test::writeFile(dir / "Resources/Pieces/pieces", "pawn knight bishop rook queen\n");

	const std::string command = "cd '" + dir.path() + "' && '" + test::binaryDir() + "/velmor' > out.txt 2> err.txt";
	int status = std::system(command.c_str());
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 1);

	const std::string reason = "Chess set needs at least 6 piece types, found 5";
	EXPECT_NE(test::readFile(dir / "err.txt").find(reason + "\n"), std::string::npos);
	std::string runLog = test::readFile(dir / "Velmor.log");
	EXPECT_NE(runLog.find("\nERROR:   " + reason), std::string::npos) << runLog;
	// The window opened before the data set was read.
	EXPECT_LT(runLog.find("Initiating interface"), runLog.find("Loading behaviours"));
}
