// Building a match: what the Game holds and logs once it is built, how it copes
// with a data set that lacks a font or pictures, and how it refuses a data set
// that cannot make a match.

#include "match/Game.h"

#include "app/Log.h"
#include "board/Board.h"
#include "match/PiecePool.h"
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

	const char *const shippedBehaviours[] = {"hunter", "soldier", "cautious", "charge", "phalanx"};
	const char *const shippedPieces[] = {"pawn", "knight", "bishop", "rook", "queen", "king"};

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
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		test::LogCapture log;
	};
}

TEST_F(GameTest, LogsTheBehavioursThenTheChessSetAndNothingElse)
{
	Game game;
	ASSERT_TRUE(game.usable);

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
	// Pictures that are missing go unlogged, and the font is there.
	EXPECT_EQ(at, entries.size()) << log.entries();
}

TEST_F(GameTest, PlacesTheKingsWithTheFirstTwoDrawsOfTheRun)
{
	const unsigned seed = 4711;
	std::srand(seed);
	const int blackEnergy = std::rand() % 1000;
	const int whiteEnergy = std::rand() % 1000;
	// Two different draws, or the test could not tell the kings apart.
	ASSERT_NE(blackEnergy, whiteEnergy);
	std::srand(seed);

	Game game;
	ASSERT_TRUE(game.usable);
	const PieceType *kingType = (*game.chessSet)[Game::king].get();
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
	EXPECT_EQ(game.blackKingSlot, 0);
	EXPECT_EQ(game.whiteKingSlot, 1);
	for(const Expected &king : kings)
	{
		const Piece &piece = game.pool->pieces[king.slot];
		EXPECT_FALSE(piece.dead);
		EXPECT_EQ(piece.type, kingType);
		EXPECT_EQ(piece.side, king.side);
		EXPECT_EQ(piece.x, king.x);
		EXPECT_EQ(piece.y, king.y);
		EXPECT_EQ(piece.slot, king.slot);
		EXPECT_EQ(piece.energy, king.energy);
		EXPECT_FALSE(piece.selected);
		EXPECT_EQ(game.board->occupant[Board::countIndex(king.x, king.y)], king.slot);
	}
	// The kings' cover is on the board: the Black king covers (1, 1).
	EXPECT_EQ(game.board->blackCover[Board::countIndex(1, 1)], 1);
	EXPECT_EQ(game.board->whiteCover[Board::countIndex(398, 278)], 1);

	// Only the two kings: every other record is still dead, and the next
	// free slot is 2.
	int live = 0;
	for(const Piece &piece : game.pool->pieces)
		live += !piece.dead;
	EXPECT_EQ(live, 2);
	ASSERT_FALSE(game.pool->freeSlots.empty());
	EXPECT_EQ(game.pool->freeSlots.front(), 2);
	EXPECT_EQ(game.pool->freeSlots.size(), 3998u);
}

TEST_F(GameTest, StartsWithThePlayerOnWhiteAndTheHelpShown)
{
	Game game;
	ASSERT_TRUE(game.usable);

	EXPECT_TRUE(game.helpShown);
	EXPECT_EQ(game.controlledSide, Side::White);
	EXPECT_EQ(game.whiteMoney, 0);
	EXPECT_EQ(game.blackMoney, 0);
	EXPECT_TRUE(game.boardRefreshRequested);
	EXPECT_FALSE(game.paused);
	EXPECT_FALSE(game.matchOver);
	EXPECT_FALSE(game.selecting);
	EXPECT_FALSE(game.ordering);
	EXPECT_TRUE(game.mouseInWindow);
	EXPECT_EQ(game.mouseX, 400);
	EXPECT_EQ(game.mouseY, 400);
	EXPECT_EQ(game.simFrame, 0);
	EXPECT_EQ(game.frameCount, 0);
	EXPECT_EQ(game.dragStartX, 0.f);
	EXPECT_EQ(game.dragStartY, 0.f);
	EXPECT_FALSE(game.matchClock.isPaused());

	EXPECT_EQ(game.dragRectangle.getFillColor(), sf::Color::Transparent);
	EXPECT_EQ(game.dragRectangle.getOutlineThickness(), 2.f);
	EXPECT_EQ(game.dragRectangle.getSize(), sf::Vector2f(0.f, 0.f));
	EXPECT_TRUE(game.resultText.getString().isEmpty());

	// The view starts at level 0 with the board at the window's corner.
	EXPECT_EQ(game.board->zoom, 0);
	EXPECT_EQ(game.board->sprite.getPosition(), sf::Vector2f(0.f, 0.f));
	EXPECT_EQ(game.board->sprite.getScale(), sf::Vector2f(2.f, 2.f));
}

TEST_F(GameTest, SetsUpThePanelTextsBlackInTheirPlaces)
{
	Game game;
	ASSERT_TRUE(game.usable);

	struct Placed {
		const sf::Text *text;
		float x;
		float y;
	};
	std::vector<Placed> texts = {
		{&game.whiteCountText, 0.f, 560.f},
		{&game.blackCountText, 0.f, 600.f},
		{&game.moneyText, 0.f, 640.f},
	};
	for(int k = 0; k < Game::labelGroups; ++k)
	{
		float top = 72.f + 80.f * k;
		texts.push_back({&game.behaviourLabels[k], 940.f, top});
		texts.push_back({&game.energyLabels[k], 940.f, top + 26.f});
		texts.push_back({&game.blockLabels[k], 940.f, top + 52.f});
	}
	for(const Placed &placed : texts)
	{
		EXPECT_EQ(placed.text->getPosition(), sf::Vector2f(placed.x, placed.y));
		EXPECT_EQ(placed.text->getFillColor(), sf::Color::Black);
		EXPECT_EQ(placed.text->getFont(), &game.font);
		EXPECT_EQ(placed.text->getCharacterSize(), 18u);
	}
	EXPECT_EQ(game.clockText.getPosition(), sf::Vector2f(0.f, 680.f));
	EXPECT_EQ(game.clockText.getFont(), &game.font);
	EXPECT_EQ(game.clockText.getCharacterSize(), 18u);
	// The status texts get their strings from the first frame on.
	EXPECT_TRUE(game.whiteCountText.getString().isEmpty());
	EXPECT_TRUE(game.clockText.getString().isEmpty());
}

TEST_F(GameTest, FillsTheLabelsKingAtTheTop)
{
	Game game;
	ASSERT_TRUE(game.usable);
	ASSERT_EQ(game.chessSet->size(), 6u);
	EXPECT_EQ((*game.chessSet)[0]->name, "Pawn");

	for(int k = 0; k < Game::labelGroups; ++k)
	{
		const PieceType &type = *(*game.chessSet)[Game::king - k];
		// Every type follows the second behaviour of the list at first.
		EXPECT_EQ(game.behaviourLabels[k].getString(), "Soldier") << "group " << k;
		EXPECT_EQ(game.energyLabels[k].getString(), std::to_string(type.energyPerTurn)) << "group " << k;
		EXPECT_EQ(game.blockLabels[k].getString(), "0") << "group " << k;
	}
	// The top group is the king's, the bottom one the pawn's.
	EXPECT_EQ(game.energyLabels[0].getString(), "20");
	EXPECT_EQ(game.energyLabels[5].getString(), "32");
}

TEST_F(GameTest, ReadsTheButtonsEveryHighlightTransparent)
{
	Game game;
	ASSERT_TRUE(game.usable);

	const sf::IntRect rects[] = {{10, 20, 30, 40}, {900, 50, 100, 20}, {0, 700, 64, 32}};
	const char *const names[] = {"help", "select_all", "switch_control"};
	ASSERT_EQ(game.buttonRects.size(), 3u);
	ASSERT_EQ(game.buttonShapes.size(), 3u);
	ASSERT_EQ(game.buttonNames.size(), 3u);
	for(size_t i = 0; i < 3; ++i)
	{
		EXPECT_EQ(game.buttonRects[i], rects[i]);
		EXPECT_EQ(game.buttonNames[i], names[i]);
		const sf::RectangleShape &shape = game.buttonShapes[i];
		EXPECT_EQ(shape.getPosition(), sf::Vector2f(float(rects[i].left), float(rects[i].top)));
		EXPECT_EQ(shape.getSize(), sf::Vector2f(float(rects[i].width), float(rects[i].height)));
		EXPECT_EQ(shape.getFillColor(), sf::Color::Transparent);
		EXPECT_EQ(shape.getOutlineThickness(), 0.f);
	}
}

TEST_F(GameTest, AMissingFontIsOneErrorAndTheMatchGoesOn)
{
	fs::remove(dir / "Resources/Fonts/trabajo/Trabajo.otf");
	Game game;
	EXPECT_TRUE(game.usable);

	std::vector<std::string> entries = test::lines(log.entries());
	int errors = 0;
	for(const std::string &entry : entries)
		errors += entry.compare(0, 6, "ERROR:") == 0;
	EXPECT_EQ(errors, 1) << log.entries();
	// One entry and its continuation, after everything the loaders said.
	ASSERT_FALSE(entries.empty());
	EXPECT_EQ(entries.back(), "ERROR:   Could not load font Resources/Fonts/trabajo/Trabajo.otf");
	EXPECT_NE(log.text().find("\nERROR:   Could not load font Resources/Fonts/trabajo/Trabajo.otf"),
		std::string::npos);

	// The texts exist all the same, with the empty font.
	EXPECT_EQ(game.moneyText.getFont(), &game.font);
	EXPECT_EQ(game.behaviourLabels[0].getString(), "Soldier");
	EXPECT_EQ(game.blackKingSlot, 0);
	EXPECT_EQ(game.whiteKingSlot, 1);
}

TEST_F(GameTest, MissingPicturesGoOnSilently)
{
	fs::remove_all(dir / "Resources/Images");
	Game game;
	EXPECT_TRUE(game.usable);

	for(const std::string &entry : test::lines(log.entries()))
		EXPECT_EQ(entry.compare(0, 5, "INFO:"), 0) << entry;
	EXPECT_EQ(game.pool->texture.getSize(), sf::Vector2u(0, 0));
	EXPECT_EQ(game.panelTexture.getSize(), sf::Vector2u(0, 0));
	EXPECT_EQ(game.helpTexture.getSize(), sf::Vector2u(0, 0));
	EXPECT_EQ(game.blackKingSlot, 0);
	EXPECT_EQ(game.whiteKingSlot, 1);
	EXPECT_TRUE(game.helpShown);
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

TEST_P(UnusableDataTest, StopsWithTheReasonInTheLogAndOnStandardError)
{
	test::InDirectory here(dir.path());
	test::LogCapture log;

	testing::internal::CaptureStderr();
	std::unique_ptr<Game> game(new Game);
	std::string errorOutput = testing::internal::GetCapturedStderr();

	const std::string reason = GetParam().reason;
	EXPECT_FALSE(game->usable);
	EXPECT_EQ(errorOutput, reason + "\n");
	std::vector<std::string> entries = test::lines(log.entries());
	ASSERT_FALSE(entries.empty());
	EXPECT_EQ(entries.back(), "ERROR:   " + reason);
	int errors = 0;
	for(const std::string &entry : entries)
		errors += entry.compare(0, 6, "ERROR:") == 0;
	EXPECT_EQ(errors, 1);

	// Nothing was built past the loading, and nothing of the game may run.
	EXPECT_EQ(game->board, nullptr);
	EXPECT_EQ(game->pool, nullptr);
	sf::Event wheel;
	wheel.type = sf::Event::MouseWheelMoved;
	wheel.mouseWheel = {1, 400, 280};
	game->handleEvent(wheel);
	game->update();
	EXPECT_EQ(game->frameCount, 0);
	sf::RenderTexture target;
	ASSERT_TRUE(target.create(64, 64));
	target.clear(sf::Color::Transparent);
	target.draw(*game);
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
