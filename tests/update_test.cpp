// The frame update: spawns, energy and turns, the end of the match, the
// paused and finished match, and the texts and drag rectangle it refreshes.

#include "support/RandomDraws.h"
#include "support/SharedContext.h"
#include "support/TestSupport.h"

#include "app/KeyState.h"
#include "app/PausableClock.h"
#include "board/Board.h"
#include "content/ChessSet.h"
#include "match/Game.h"
#include "match/PiecePool.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
	bool noKeys(sf::Keyboard::Key)
	{
		return false;
	}

	bool rightKey(sf::Keyboard::Key key)
	{
		return key == sf::Keyboard::Right;
	}

	// The match clock's time, as the test sets it.
	sf::Time fakeNow;
	sf::Time fakeTime()
	{
		return fakeNow;
	}

	int liveCount(const Game &game)
	{
		int count = 0;
		for(const Piece &piece : game.pool->pieces)
			count += !piece.dead;
		return count;
	}

	// Nobody gathers energy: the walk runs but no piece acts.
	void stopEveryone(Game &game)
	{
		for(auto &type : *game.chessSet)
		{
			type->whiteEnergyRate = 0;
			type->blackEnergyRate = 0;
		}
	}

	sf::Color shownAt(const Board &board, unsigned x, unsigned y)
	{
		return board.texture.copyToImage().getPixel(x, y);
	}

	void paint(Board &board, int x, int y, sf::Color colour)
	{
		uint8_t *pixel = board.pixels + Board::pixelIndex(x, y);
		pixel[0] = colour.r;
		pixel[1] = colour.g;
		pixel[2] = colour.b;
		pixel[3] = colour.a;
	}

	std::string text(const sf::Text &text)
	{
		return text.getString().toAnsiString();
	}

	// The first seed from 1 up whose first draw, the spawn's side draw, gives
	// the wanted value modulo 100. Searched, not written down, so that it holds
	// whatever the C library's generator.
	unsigned seedWithSideDraw(int value)
	{
		for(unsigned seed = 1; seed <= 1000000; ++seed)
			if(test::drawsFrom(seed, 1)[0] % 100 == value)
				return seed;
		return 0;
	}

	// A match built from the shipped data set in a folder of its own.
	class GameUpdateTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here = std::make_unique<test::InDirectory>(dir.path());
			keyIsPressed = &noKeys;
			std::srand(7);
			game = newGame();
		}

		void TearDown() override
		{
			game.reset();
			keyIsPressed = &sf::Keyboard::isKeyPressed;
			here.reset();
		}

		std::unique_ptr<Game> newGame()
		{
			auto made = std::make_unique<Game>();
			made->helpShown = false;
			return made;
		}

		void steps(int n)
		{
			for(int i = 0; i < n; ++i)
				game->update();
		}

		PieceType *typeNamed(const std::string &name) const
		{
			for(const auto &type : *game->chessSet)
				if(type->name == name)
					return type.get();
			return nullptr;
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		std::unique_ptr<Game> game;
	};
}

TEST_F(GameUpdateTest, SpawnsComeEveryFifteenthStep)
{
	stopEveryone(*game);
	ASSERT_EQ(liveCount(*game), 2);
	steps(14);
	EXPECT_EQ(liveCount(*game), 2);
	steps(1);
	EXPECT_EQ(liveCount(*game), 3);
	steps(14);
	EXPECT_EQ(liveCount(*game), 3);
	steps(1);
	EXPECT_EQ(liveCount(*game), 4);
	EXPECT_EQ(game->simFrame, 30);
}

// A spawn draws side, x, y, type and the starting energy, in that order, and
// puts the piece on the board with its cover. A side draw of 0 to 49 (of 100)
// gives Black and 50 to 99 White, so each side gets half the arrivals: the
// seeds whose side draws are 49 and 50 stand on either side of that line.
TEST_F(GameUpdateTest, SpawnDrawsSideCellTypeAndEnergyInOrder)
{
	std::vector<unsigned> seeds = {1, 2, 3, 4, 5, 6, 7, 8};
	for(int sideDraw : {49, 50})
	{
		unsigned seed = seedWithSideDraw(sideDraw);
		ASSERT_NE(seed, 0u) << "no seed gives the side draw " << sideDraw;
		seeds.push_back(seed);
	}

	stopEveryone(*game);
	steps(14);
	bool sawWhite = false;
	bool sawBlack = false;
	for(unsigned seed : seeds)
	{
		std::vector<int> draws = test::drawsFrom(seed, 8);
		SCOPED_TRACE("seed " + std::to_string(seed) + ", side draw " + std::to_string(draws[0] % 100));
		bool black = draws[0] % 100 < 50;
		int32_t x = draws[1] % 200 + (black ? 0 : 200);
		int32_t y = draws[2] % 280;
		const PieceType *type = (*game->chessSet)[draws[3] % 5].get();
		ASSERT_EQ(game->board->occupant[Board::countIndex(x, y)], -1);
		std::vector<int32_t> cover(game->board->whiteCover, game->board->whiteCover + Board::cellCount);
		if(black)
			cover.assign(game->board->blackCover, game->board->blackCover + Board::cellCount);
		int32_t expectedSlot = game->pool->freeSlots.front();

		game->update();

		EXPECT_EQ(test::drawsTaken(draws), 5);
		const Piece &piece = game->pool->pieces[expectedSlot];
		EXPECT_FALSE(piece.dead);
		EXPECT_EQ(piece.side, black ? Side::Black : Side::White);
		EXPECT_EQ(piece.x, x);
		EXPECT_EQ(piece.y, y);
		EXPECT_EQ(piece.type, type);
		EXPECT_EQ(piece.energy, draws[4] % 1000);
		EXPECT_EQ(game->board->occupant[Board::countIndex(x, y)], expectedSlot);
		// Its reach shows in its side's cover.
		const int32_t *after = black ? game->board->blackCover : game->board->whiteCover;
		for(const std::vector<Offset> *list : {&type->attackOffsets, &type->moveAttackOffsets})
			for(const Offset &offset : *list)
				if(Board::onBoard(x + offset.dx, y + offset.dy))
				{
					int cell = Board::countIndex(x + offset.dx, y + offset.dy);
					EXPECT_GT(after[cell], cover[cell]);
				}
		(black ? sawBlack : sawWhite) = true;
		steps(14);
	}
	EXPECT_TRUE(sawWhite && sawBlack);
}

// Every tried cell taken: one draw for the side and two for each of the ten
// cells, then the spawn gives up.
TEST_F(GameUpdateTest, SpawnGivesUpAfterTenOccupiedCells)
{
	stopEveryone(*game);
	steps(14);
	const int32_t dummy = 3999;
	for(int i = 0; i < Board::cellCount; ++i)
		if(game->board->occupant[i] == -1)
			game->board->occupant[i] = dummy;

	std::vector<int> draws = test::drawsFrom(21, 30);
	game->update();

	EXPECT_EQ(test::drawsTaken(draws), 21);
	EXPECT_EQ(liveCount(*game), 2);
	EXPECT_EQ(game->pool->freeSlots.front(), 2);
}

// A piece acts only when its energy passes 2000, strictly; the surplus stays.
// The rate is that of its type for its own side.
TEST_F(GameUpdateTest, EnergyActsAbove2000AndKeepsTheSurplus)
{
	stopEveryone(*game);
	PieceType &rook = *typeNamed("Rook");
	rook.whiteEnergyRate = 10;
	rook.blackEnergyRate = 0;
	int32_t waits = game->pool->place(*game->board, &rook, Side::White, 300, 100);
	int32_t acts = game->pool->place(*game->board, &rook, Side::White, 300, 200);
	int32_t neverActs = game->pool->place(*game->board, &rook, Side::Black, 100, 100);
	game->pool->pieces[waits].energy = 1990;
	game->pool->pieces[acts].energy = 1991;
	game->pool->pieces[neverActs].energy = 2000;

	game->update();

	const Piece &waiting = game->pool->pieces[waits];
	EXPECT_EQ(waiting.energy, 2000);
	EXPECT_EQ(waiting.x, 300);
	EXPECT_EQ(waiting.y, 100);
	const Piece &acting = game->pool->pieces[acts];
	EXPECT_EQ(acting.energy, 1);
	EXPECT_TRUE(acting.x != 300 || acting.y != 200);

	steps(200);
	const Piece &still = game->pool->pieces[neverActs];
	EXPECT_EQ(still.energy, 2000);
	EXPECT_EQ(still.x, 100);
	EXPECT_EQ(still.y, 100);
}

// A piece captured by a turn earlier in the same walk is neither counted nor
// given energy.
TEST_F(GameUpdateTest, APieceCapturedEarlierInTheWalkIsSkipped)
{
	stopEveryone(*game);
	PieceType attacker;
	attacker.attackOffsets.push_back(Offset{1, 0});
	attacker.whiteEnergyRate = 10;
	attacker.whiteBehaviour = (*game->behaviours)[1].get();
	PieceType victimType;
	victimType.moveOffsets.push_back(Offset{0, 1});
	victimType.blackEnergyRate = 7;
	victimType.blackBehaviour = (*game->behaviours)[1].get();

	int32_t hunter = game->pool->place(*game->board, &attacker, Side::White, 250, 100);
	int32_t victim = game->pool->place(*game->board, &victimType, Side::Black, 251, 100);
	ASSERT_LT(hunter, victim);
	game->pool->pieces[hunter].energy = 1995;
	game->pool->pieces[victim].energy = 100;

	game->update();

	EXPECT_TRUE(game->pool->pieces[victim].dead);
	EXPECT_EQ(game->pool->pieces[victim].energy, 100);
	EXPECT_EQ(game->pool->pieces[hunter].x, 251);
	EXPECT_EQ(text(game->whiteCountText), "White pieces: 2");
	EXPECT_EQ(text(game->blackCountText), "Black pieces: 1");
	// Both records gone before the types they point to.
	game.reset();
}

TEST_F(GameUpdateTest, AFallenKingEndsTheMatchWithItsResult)
{
	struct Case {
		bool whiteKingDies;
		bool blackKingDies;
		const char *result;
	};
	const Case cases[] = {
		{false, true, "WHITE WINS!"},
		{true, false, "BLACK WINS!"},
		{true, true, "DRAW!"},
	};
	for(const Case &test : cases)
	{
		SCOPED_TRACE(test.result);
		game = newGame();
		steps(3);
		EXPECT_FALSE(game->matchOver);
		if(test.whiteKingDies)
			game->pool->remove(*game->board, game->whiteKingSlot);
		if(test.blackKingDies)
			game->pool->remove(*game->board, game->blackKingSlot);

		game->update();

		EXPECT_TRUE(game->matchOver);
		const sf::Text &result = game->resultText;
		EXPECT_EQ(text(result), test.result);
		EXPECT_EQ(result.getFillColor(), sf::Color::Red);
		EXPECT_EQ(result.getCharacterSize(), 80u);
		EXPECT_EQ(result.getFont(), &game->font);
		EXPECT_EQ(result.getPosition(), sf::Vector2f(400.f, 280.f));
		// Centred: the origin is the middle of the text's own box.
		sf::FloatRect box = result.getLocalBounds();
		EXPECT_GT(box.width, 0.f);
		EXPECT_EQ(result.getOrigin(), sf::Vector2f(box.width / 2.f, box.height / 2.f));
	}
}

// While paused, and after the end, the simulation stands still; the board
// picture is uploaded once after the request and not again.
TEST_F(GameUpdateTest, PausedAndFinishedMatchesStandStill)
{
	for(bool finished : {false, true})
	{
		SCOPED_TRACE(finished ? "finished" : "paused");
		game = newGame();
		fakeNow = sf::seconds(0.f);
		game->matchClock = PausableClock(&fakeTime);
		game->simFrame = 4320;
		if(finished)
		{
			game->pool->remove(*game->board, game->blackKingSlot);
			game->update();
			ASSERT_TRUE(game->matchOver);
			ASSERT_TRUE(game->boardRefreshRequested);
		}
		else
			game->paused = true;
		int32_t simFrame = game->simFrame;
		std::vector<int32_t> energies;
		for(const Piece &piece : game->pool->pieces)
			energies.push_back(piece.energy);
		int live = liveCount(*game);
		std::string whiteCount = text(game->whiteCountText);

		const sf::Color first(1, 2, 3, 255);
		const sf::Color second(4, 5, 6, 255);
		paint(*game->board, 200, 140, first);
		game->update();
		EXPECT_EQ(shownAt(*game->board, 200, 140), first);
		EXPECT_FALSE(game->boardRefreshRequested);
		paint(*game->board, 200, 140, second);
		fakeNow = sf::seconds(7.5f);
		steps(20);
		EXPECT_EQ(shownAt(*game->board, 200, 140), first);

		EXPECT_EQ(game->simFrame, simFrame);
		EXPECT_EQ(liveCount(*game), live);
		EXPECT_EQ(text(game->whiteCountText), whiteCount);
		for(size_t slot = 0; slot < energies.size(); ++slot)
			EXPECT_EQ(game->pool->pieces[slot].energy, energies[slot]) << "slot " << slot;
		// The seconds go on, the frame figure does not.
		EXPECT_EQ(text(game->clockText), "0:0:7 / 4K frames");

		// Scrolling still works.
		game->board->zoomAt(2, 400, 280);
		float before = game->board->sprite.getPosition().x;
		keyIsPressed = &rightKey;
		game->update();
		keyIsPressed = &noKeys;
		EXPECT_LT(game->board->sprite.getPosition().x, before);
	}
}

// A running match uploads the picture on every fifth step only.
TEST_F(GameUpdateTest, RunningMatchUploadsThePictureEveryFifthStep)
{
	stopEveryone(*game);
	steps(5);
	const sf::Color marker(9, 8, 7, 255);
	paint(*game->board, 200, 140, marker);
	steps(4);
	EXPECT_NE(shownAt(*game->board, 200, 140), marker);
	steps(1);
	EXPECT_EQ(shownAt(*game->board, 200, 140), marker);
}

TEST_F(GameUpdateTest, ClockTextShowsHoursMinutesSecondsAndThousandsOfSteps)
{
	struct Case {
		float seconds;
		int32_t simFrame;
		Side side;
		const char *clock;
	};
	const Case cases[] = {
		{59.f, 999, Side::White, "0:0:59 / 0K frames"},
		{59.99f, 1000, Side::White, "0:0:59 / 1K frames"},
		{3600.f, 0, Side::Black, "1:0:0 / 0K frames"},
		{3725.5f, 12345, Side::White, "1:2:5 / 12K frames"},
	};
	fakeNow = sf::seconds(0.f);
	game->matchClock = PausableClock(&fakeTime);
	// Paused, so the step count stays where the test puts it.
	game->paused = true;
	for(const Case &test : cases)
	{
		SCOPED_TRACE(test.clock);
		fakeNow = sf::seconds(test.seconds);
		game->simFrame = test.simFrame;
		game->controlledSide = test.side;
		game->update();
		EXPECT_EQ(text(game->clockText), test.clock);
		EXPECT_EQ(game->clockText.getFillColor(), test.side == Side::Black ? sf::Color::White : sf::Color::Black);
	}
}

TEST_F(GameUpdateTest, MoneyTextShowsThePlayerSidesMoney)
{
	game->whiteMoney = 3;
	game->blackMoney = -2;
	game->update();
	EXPECT_EQ(text(game->moneyText), "White money: 3");
	game->controlledSide = Side::Black;
	game->update();
	EXPECT_EQ(text(game->moneyText), "Black money: -2");
}

TEST_F(GameUpdateTest, DragRectangleRunsFromTheStartCellToTheMouse)
{
	struct Case {
		bool selecting;
		bool ordering;
		sf::Color outline;
	};
	const Case cases[] = {
		{true, false, sf::Color::Cyan},
		{false, true, sf::Color::Red},
		{true, true, sf::Color::Cyan},
	};
	for(const Case &test : cases)
	{
		game = newGame();
		game->board->zoom = 2;
		game->board->sprite.setPosition(-100.f, -50.f);
		game->dragStartX = 10.5f;
		game->dragStartY = 20.f;
		game->mouseX = 300;
		game->mouseY = 20 + 40 + 10;
		game->selecting = test.selecting;
		game->ordering = test.ordering;
		game->update();

		// Zoom factor 4: the start cell lies at (-100 + 42, -50 + 80).
		EXPECT_EQ(game->dragRectangle.getPosition(), sf::Vector2f(-58.f, 30.f));
		EXPECT_EQ(game->dragRectangle.getSize(), sf::Vector2f(358.f, 40.f));
		EXPECT_EQ(game->dragRectangle.getOutlineColor(), test.outline);
	}

	// The rectangle follows the mouse above the start cell too: the height
	// goes negative.
	game->mouseX = 50;
	game->mouseY = 10;
	game->update();
	EXPECT_EQ(game->dragRectangle.getSize(), sf::Vector2f(108.f, -20.f));

	// Without a drag the rectangle is left as it was.
	game->selecting = false;
	game->ordering = false;
	game->mouseX = 500;
	game->mouseY = 500;
	game->update();
	EXPECT_EQ(game->dragRectangle.getSize(), sf::Vector2f(108.f, -20.f));
}
