// The frame: the match's step (spawns, energy and turns, the end of the match)
// and the screen's update over it (the paused and finished match, the picture
// uploads, and the texts and drag rectangle it refreshes).

#include "support/Events.h"
#include "support/RandomDraws.h"
#include "support/SharedContext.h"
#include "support/TestSupport.h"

#include "board/Board.h"
#include "content/ChessSet.h"
#include "foundation/PausableClock.h"
#include "foundation/Random.h"
#include "match/Match.h"
#include "match/MatchSetup.h"
#include "screen/KeyState.h"
#include "screen/MatchScreen.h"
#include "screen/ScreenLayout.h"
#include "screen/board/BoardPicture.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
	using test::keyPress;
	using test::mouseButton;
	using test::mouseMove;
	using test::mouseWheel;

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

	int liveCount(const Match &match)
	{
		return match.liveCount(Side::White) + match.liveCount(Side::Black);
	}

	// Nobody gathers energy: the walk runs but no piece acts.
	void stopEveryone(Match &match)
	{
		for(const auto &type : match.chessSet())
		{
			MatchSetup(match).editSettings(Side::White, *type).energyRate = 0;
			MatchSetup(match).editSettings(Side::Black, *type).energyRate = 0;
		}
	}

	// Every type back at its file's rate.
	void restartEveryone(Match &match)
	{
		for(const auto &type : match.chessSet())
		{
			MatchSetup(match).editSettings(Side::White, *type).energyRate = type->energyPerTurn;
			MatchSetup(match).editSettings(Side::Black, *type).energyRate = type->energyPerTurn;
		}
	}

	sf::Color shownAt(const MatchScreen &screen, unsigned x, unsigned y)
	{
		return screen.picture().texture().copyToImage().getPixel(x, y);
	}

	std::string text(const sf::Text &text)
	{
		return text.getString().toAnsiString();
	}

	// The first seed from 1 up whose spawn side draw (the match's third draw,
	// after the kings' two) gives the wanted value modulo 100. Searched, not
	// written down, so that it holds whatever the C library's generator.
	unsigned seedWithSideDraw(int value)
	{
		for(unsigned seed = 1; seed <= 1000000; ++seed)
			if(test::drawsFrom(seed, 3)[2] % 100 == value)
				return seed;
		return 0;
	}

	// A match of seed 7 built from the shipped data set in a folder of its
	// own, stepped directly.
	class MatchStepTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here = std::make_unique<test::InDirectory>(dir.path());
			match = load(7);
		}

		std::unique_ptr<Match> load(uint32_t seed)
		{
			std::string problem;
			std::unique_ptr<Match> made = Match::load(seed, problem);
			EXPECT_TRUE(made) << problem;
			return made;
		}

		void steps(int n)
		{
			for(int i = 0; i < n; ++i)
				match->step();
		}

		const PieceType &type(const std::string &name) const
		{
			const PieceType *found = match->typeNamed(name);
			EXPECT_NE(found, nullptr) << "no piece type " << name;
			return found ? *found : *match->chessSet().front();
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		std::unique_ptr<Match> match;
	};

	// The same match with the player's screen over it, on a clock the test
	// sets, and a keyboard with no key held.
	class MatchScreenTest : public MatchStepTest {
	protected:
		void SetUp() override
		{
			MatchStepTest::SetUp();
			keyIsPressed = &noKeys;
			fakeNow = sf::seconds(0.f);
			screen = std::make_unique<MatchScreen>(*match, PausableClock(&fakeTime));
		}

		void TearDown() override
		{
			screen.reset();
			keyIsPressed = &sf::Keyboard::isKeyPressed;
		}

		// A new match of seed 7 and a new screen over it.
		void restart()
		{
			screen.reset();
			match = load(7);
			fakeNow = sf::seconds(0.f);
			screen = std::make_unique<MatchScreen>(*match, PausableClock(&fakeTime));
		}

		void updates(int n)
		{
			for(int i = 0; i < n; ++i)
				screen->update();
		}

		// Places a White rook on an empty stretch of the board and gives a
		// cell that its reach alone covers.
		std::pair<int32_t, sf::Vector2i> placeLoneCover(int32_t x, int32_t y)
		{
			const Board &board = match->board();
			std::vector<uint8_t> before(board.coverSideGrid(), board.coverSideGrid() + Board::cellCount);
			int32_t slot = MatchSetup(*match).placePiece(type("Rook"), Side::White, x, y);
			for(int cell = 0; cell < Board::cellCount; ++cell)
				if(before[cell] == 0 && board.sidesAt(cell) == Board::whiteCovers)
					return {slot, sf::Vector2i(cell / Board::height, cell % Board::height)};
			ADD_FAILURE() << "the rook at " << x << "," << y << " covers no bare cell";
			return {slot, sf::Vector2i(x, y)};
		}

		std::unique_ptr<MatchScreen> screen;
	};
}

TEST_F(MatchStepTest, SpawnsComeEveryFifteenthStep)
{
	stopEveryone(*match);
	ASSERT_EQ(liveCount(*match), 2);
	steps(14);
	EXPECT_EQ(liveCount(*match), 2);
	steps(1);
	EXPECT_EQ(liveCount(*match), 3);
	steps(14);
	EXPECT_EQ(liveCount(*match), 3);
	steps(1);
	EXPECT_EQ(liveCount(*match), 4);
	EXPECT_EQ(match->steps(), 30);
}

// A spawn draws side, x, y, type and the starting energy, in that order, and
// puts the piece on the board with its cover. A side draw of 0 to 49 (of 100)
// gives Black and 50 to 99 White, so each side gets half the arrivals: the
// seeds whose side draws are 49 and 50 stand on either side of that line.
TEST_F(MatchStepTest, SpawnDrawsSideCellTypeAndEnergyInOrder)
{
	std::vector<unsigned> seeds = {1, 2, 3, 4, 5, 6, 7, 8};
	for(int sideDraw : {49, 50})
	{
		unsigned seed = seedWithSideDraw(sideDraw);
		ASSERT_NE(seed, 0u) << "no seed gives the side draw " << sideDraw;
		seeds.push_back(seed);
	}

	bool sawWhite = false;
	bool sawBlack = false;
	for(unsigned seed : seeds)
	{
		match = load(seed);
		stopEveryone(*match);
		steps(14);
		// The kings took the first two draws; nothing drew since.
		Random expected(seed);
		expected.next();
		expected.next();
		std::vector<int> draws;
		for(int i = 0; i < 6; ++i)
			draws.push_back(expected.next());
		SCOPED_TRACE("seed " + std::to_string(seed) + ", side draw " + std::to_string(draws[0] % 100));
		bool black = draws[0] % 100 < 50;
		int32_t x = draws[1] % 200 + (black ? 0 : 200);
		int32_t y = draws[2] % 280;
		const PieceType *type = match->chessSet()[draws[3] % 5].get();
		const Board &board = match->board();
		ASSERT_EQ(board.occupantAt(Board::countIndex(x, y)), -1);
		const int32_t *coverOfSide = black ? board.coverOf(Side::Black) : board.coverOf(Side::White);
		std::vector<int32_t> cover(coverOfSide, coverOfSide + Board::cellCount);

		match->step();

		// Five draws taken: the match's next one is the sixth.
		EXPECT_EQ(MatchSetup(*match).generator().next(), draws[5]);
		// The oldest free slot after the kings' two.
		const int32_t expectedSlot = 2;
		const Piece &piece = match->piece(expectedSlot);
		EXPECT_FALSE(piece.dead);
		EXPECT_EQ(piece.side, black ? Side::Black : Side::White);
		EXPECT_EQ(piece.x, x);
		EXPECT_EQ(piece.y, y);
		EXPECT_EQ(piece.type, type);
		EXPECT_EQ(piece.energy, draws[4] % 1000);
		EXPECT_EQ(board.occupantAt(Board::countIndex(x, y)), expectedSlot);
		// Its reach shows in its side's cover.
		for(const std::vector<Offset> *list : {&type->attackOffsets, &type->moveAttackOffsets})
			for(const Offset &offset : *list)
				if(Board::onBoard(x + offset.dx, y + offset.dy))
				{
					int cell = Board::countIndex(x + offset.dx, y + offset.dy);
					EXPECT_GT(coverOfSide[cell], cover[cell]);
				}
		(black ? sawBlack : sawWhite) = true;
	}
	EXPECT_TRUE(sawWhite && sawBlack);
}

// Every tried cell taken: one draw for the side and two for each of the ten
// cells, then the spawn gives up.
TEST_F(MatchStepTest, SpawnGivesUpAfterTenOccupiedCells)
{
	const uint32_t seed = 21;
	const int tries = 10;
	match = load(seed);
	stopEveryone(*match);
	steps(14);

	// The spawn's draws follow the kings' two and the starting energies of
	// the ten pieces placed on the cells it will try.
	Random expected(seed);
	for(int i = 0; i < 2 + tries; ++i)
		expected.next();
	std::vector<int> draws;
	for(int i = 0; i < 1 + 2 * tries + 1; ++i)
		draws.push_back(expected.next());
	const bool black = draws[0] % 100 < 50;
	std::set<std::pair<int32_t, int32_t>> cells;
	for(int attempt = 0; attempt < tries; ++attempt)
	{
		int32_t x = draws[1 + 2 * attempt] % 200 + (black ? 0 : 200);
		int32_t y = draws[2 + 2 * attempt] % 280;
		ASSERT_EQ(match->board().occupantAt(Board::countIndex(x, y)), -1) << x << "," << y;
		cells.insert({x, y});
	}
	ASSERT_EQ(cells.size(), static_cast<size_t>(tries)) << "the seed tries a cell twice: pick another";
	for(const auto &cell : cells)
		MatchSetup(*match).placePiece(type("Pawn"), black ? Side::Black : Side::White, cell.first, cell.second);
	const size_t records = match->pieces().size();

	match->step();

	EXPECT_EQ(MatchSetup(*match).generator().next(), draws[1 + 2 * tries]);
	EXPECT_EQ(liveCount(*match), 2 + tries);
	EXPECT_EQ(match->pieces().size(), records);
	// No slot was taken: the next piece gets the one after the placed ten.
	EXPECT_EQ(MatchSetup(*match).placePiece(type("Pawn"), Side::White, 300, 3), 2 + tries);
}

// A piece acts only when its energy passes 2000, strictly; the surplus stays.
// The rate is that of its type for its own side.
TEST_F(MatchStepTest, EnergyActsAbove2000AndKeepsTheSurplus)
{
	stopEveryone(*match);
	const PieceType &rook = type("Rook");
	MatchSetup(*match).editSettings(Side::White, rook).energyRate = 10;
	MatchSetup(*match).editSettings(Side::Black, rook).energyRate = 0;
	int32_t waits = MatchSetup(*match).placePiece(rook, Side::White, 300, 100);
	int32_t acts = MatchSetup(*match).placePiece(rook, Side::White, 300, 200);
	int32_t neverActs = MatchSetup(*match).placePiece(rook, Side::Black, 100, 100);
	MatchSetup(*match).editPiece(waits).energy = 1990;
	MatchSetup(*match).editPiece(acts).energy = 1991;
	MatchSetup(*match).editPiece(neverActs).energy = 2000;

	match->step();

	const Piece &waiting = match->piece(waits);
	EXPECT_EQ(waiting.energy, 2000);
	EXPECT_EQ(waiting.x, 300);
	EXPECT_EQ(waiting.y, 100);
	const Piece &acting = match->piece(acts);
	EXPECT_EQ(acting.energy, 1);
	EXPECT_TRUE(acting.x != 300 || acting.y != 200);

	steps(200);
	const Piece &still = match->piece(neverActs);
	EXPECT_EQ(still.energy, 2000);
	EXPECT_EQ(still.x, 100);
	EXPECT_EQ(still.y, 100);
}

// Energy saturates at the 32-bit limits: a rate beyond the cost of a turn acts
// on every step and drops the surplus at the top, a hugely negative rate
// never acts, and no sum wraps around.
TEST_F(MatchStepTest, EnergySaturatesAtThe32BitLimits)
{
	const int32_t most = std::numeric_limits<int32_t>::max();
	const int32_t least = std::numeric_limits<int32_t>::min();
	struct Case {
		const char *what;
		int32_t rate;
		int32_t startEnergy;
		std::vector<int32_t> energyAfterEachStep;
	};
	const Case cases[] = {
		{"the largest rate", most, 0, {most - 2000, most - 2000, most - 2000}},
		{"the smallest rate", least, 0, {least, least, least}},
		{"5000 from zero", 5000, 0, {3000, 6000, 9000}},
		{"5000 near the top", 5000, most - 4000, {most - 2000, most - 2000, most - 2000}},
		{"-5000 near the bottom", -5000, least + 7000, {least + 2000, least, least}},
	};
	stopEveryone(*match);
	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		// No offsets: the piece acts where it stands, so only its energy
		// tells that it acted. Its side's settings are found by its place in
		// the chess set: it borrows the king's, which no spawn brings.
		PieceType still;
		still.index = Match::kingType;
		TypeSettings &settings = MatchSetup(*match).editSettings(Side::White, still);
		settings.energyRate = c.rate;
		settings.behaviour = match->behaviours()[1].get();
		int32_t slot = MatchSetup(*match).placePiece(still, Side::White, 300, 100);
		MatchSetup(*match).editPiece(slot).energy = c.startEnergy;
		for(int32_t expected : c.energyAfterEachStep)
		{
			match->step();
			EXPECT_EQ(match->piece(slot).energy, expected);
		}
		MatchSetup(*match).removePiece(slot);
	}
}

// A piece captured by a turn earlier in the same walk is neither counted nor
// given energy.
TEST_F(MatchScreenTest, APieceCapturedEarlierInTheWalkIsSkipped)
{
	stopEveryone(*match);
	// Types of the test's own, on the settings of the pawn and the knight,
	// of which the board holds none yet.
	PieceType attacker;
	attacker.attackOffsets.push_back(Offset{1, 0});
	attacker.index = 0;
	PieceType victimType;
	victimType.moveOffsets.push_back(Offset{0, 1});
	victimType.index = 1;
	const Behaviour *second = match->behaviours()[1].get();
	MatchSetup(*match).editSettings(Side::White, attacker) = TypeSettings{10, second, 0};
	MatchSetup(*match).editSettings(Side::Black, victimType) = TypeSettings{7, second, 0};

	int32_t hunter = MatchSetup(*match).placePiece(attacker, Side::White, 250, 100);
	int32_t victim = MatchSetup(*match).placePiece(victimType, Side::Black, 251, 100);
	ASSERT_LT(hunter, victim);
	MatchSetup(*match).editPiece(hunter).energy = 1995;
	MatchSetup(*match).editPiece(victim).energy = 100;

	screen->update();

	EXPECT_TRUE(match->piece(victim).dead);
	EXPECT_EQ(match->piece(victim).energy, 100);
	EXPECT_EQ(match->piece(hunter).x, 251);
	EXPECT_EQ(match->counted(Side::White), 2);
	EXPECT_EQ(match->counted(Side::Black), 1);
	EXPECT_EQ(text(screen->panel().countText(Side::White)), "White pieces: 2");
	EXPECT_EQ(text(screen->panel().countText(Side::Black)), "Black pieces: 1");
	// Both records gone before the types they point to.
	screen.reset();
	match.reset();
}

TEST_F(MatchScreenTest, AFallenKingEndsTheMatchWithItsResult)
{
	struct Case {
		bool whiteKingDies;
		bool blackKingDies;
		MatchResult result;
		const char *banner;
	};
	const Case cases[] = {
		{false, true, MatchResult::WhiteWins, "WHITE WINS!"},
		{true, false, MatchResult::BlackWins, "BLACK WINS!"},
		{true, true, MatchResult::Draw, "DRAW!"},
	};
	for(const Case &test : cases)
	{
		SCOPED_TRACE(test.banner);
		restart();
		updates(3);
		EXPECT_FALSE(match->over());
		if(test.whiteKingDies)
			MatchSetup(*match).removePiece(match->kingSlot(Side::White));
		if(test.blackKingDies)
			MatchSetup(*match).removePiece(match->kingSlot(Side::Black));

		screen->update();

		EXPECT_TRUE(match->over());
		EXPECT_EQ(match->result(), test.result);
		const sf::Text &result = screen->panel().resultText();
		EXPECT_EQ(text(result), test.banner);
		EXPECT_EQ(result.getFillColor(), sf::Color::Red);
		EXPECT_EQ(result.getCharacterSize(), 80u);
		EXPECT_EQ(result.getFont(), &screen->panel().font());
		// Centred on the middle of the board area: the origin is the middle
		// of the text's own box.
		EXPECT_EQ(result.getPosition(),
			sf::Vector2f(ScreenLayout::boardAreaWidth / 2.f, ScreenLayout::boardAreaHeight / 2.f));
		sf::FloatRect box = result.getLocalBounds();
		EXPECT_GT(box.width, 0.f);
		EXPECT_EQ(result.getOrigin(), sf::Vector2f(box.width / 2.f, box.height / 2.f));
	}
}

// While paused, and after the end, the simulation stands still; the board
// picture is uploaded once after the request and not again.
TEST_F(MatchScreenTest, PausedAndFinishedMatchesStandStill)
{
	for(bool finished : {false, true})
	{
		SCOPED_TRACE(finished ? "finished" : "paused");
		restart();
		// Past 4000 steps quickly, then every piece back at its pace so that
		// any step would show in the energies.
		stopEveryone(*match);
		for(int i = 0; i < 4320; ++i)
			match->step();
		restartEveryone(*match);
		ASSERT_FALSE(match->over());

		fakeNow = sf::seconds(2.5f);
		if(finished)
		{
			MatchSetup(*match).removePiece(match->kingSlot(Side::Black));
			screen->update();
			ASSERT_TRUE(match->over());
		}
		else
		{
			screen->handleEvent(keyPress(sf::Keyboard::Space));
			ASSERT_TRUE(screen->paused());
		}
		int32_t steps = match->steps();
		std::vector<int32_t> energies;
		for(const Piece &piece : match->pieces())
			energies.push_back(piece.energy);
		int live = liveCount(*match);
		std::string whiteCount = text(screen->panel().countText(Side::White));

		// A change to the board shows at the next frame, and the next one
		// after that does not.
		auto [rook, cell] = placeLoneCover(300, 20);
		const sf::Color shown = BoardPicture::cellColour(cell.x, cell.y, 0, 1, Side::White);
		ASSERT_NE(shownAt(*screen, cell.x, cell.y), shown);
		screen->update();
		EXPECT_EQ(shownAt(*screen, cell.x, cell.y), shown);
		MatchSetup(*match).removePiece(rook);
		fakeNow = sf::seconds(7.5f);
		updates(20);
		EXPECT_EQ(shownAt(*screen, cell.x, cell.y), shown);

		EXPECT_EQ(match->steps(), steps);
		EXPECT_EQ(liveCount(*match), live);
		EXPECT_EQ(text(screen->panel().countText(Side::White)), whiteCount);
		for(size_t slot = 0; slot < energies.size(); ++slot)
			if(static_cast<int32_t>(slot) != rook)
			{
				EXPECT_EQ(match->piece(static_cast<int32_t>(slot)).energy, energies[slot]) << "slot " << slot;
			}
		// The frame figure stands; the seconds go on after the end, and stand
		// with the paused clock.
		EXPECT_EQ(text(screen->panel().clockText()), finished ? "0:0:7 / 4K frames" : "0:0:2 / 4K frames");

		// Scrolling still works.
		screen->handleEvent(mouseWheel(2, 400, 280));
		float before = screen->view().position().x;
		keyIsPressed = &rightKey;
		screen->update();
		keyIsPressed = &noKeys;
		EXPECT_LT(screen->view().position().x, before);
	}
}

// A running match uploads the picture on every fifth step only.
TEST_F(MatchScreenTest, RunningMatchUploadsThePictureEveryFifthStep)
{
	stopEveryone(*match);
	updates(5);
	auto [rook, cell] = placeLoneCover(200, 140);
	(void)rook;
	const sf::Color bare = BoardPicture::cellColour(cell.x, cell.y, 0, 0, Side::White);
	const sf::Color covered = BoardPicture::cellColour(cell.x, cell.y, 0, 1, Side::White);
	ASSERT_NE(bare, covered);
	updates(4);
	EXPECT_EQ(shownAt(*screen, cell.x, cell.y), bare);
	updates(1);
	EXPECT_EQ(shownAt(*screen, cell.x, cell.y), covered);
}

TEST_F(MatchScreenTest, ClockTextShowsHoursMinutesSecondsAndThousandsOfSteps)
{
	struct Case {
		float seconds;
		int32_t steps;
		Side side;
		const char *clock;
	};
	// In the order of the steps, which only go forward.
	const Case cases[] = {
		{3600.f, 0, Side::Black, "1:0:0 / 0K frames"},
		{59.f, 999, Side::White, "0:0:59 / 0K frames"},
		{59.99f, 1000, Side::White, "0:0:59 / 1K frames"},
		{3725.5f, 12345, Side::White, "1:2:5 / 12K frames"},
	};
	// Nobody acts, so the match never ends and the steps are quick.
	stopEveryone(*match);
	for(const Case &test : cases)
	{
		SCOPED_TRACE(test.clock);
		ASSERT_LE(match->steps(), test.steps);
		while(match->steps() < test.steps)
			match->step();
		fakeNow = sf::seconds(test.seconds);
		if(screen->controlledSide() != test.side)
			screen->switchControl();
		// The texts show the match as it stands before the frame's step.
		screen->update();
		EXPECT_EQ(text(screen->panel().clockText()), test.clock);
		EXPECT_EQ(screen->panel().clockText().getFillColor(),
			test.side == Side::Black ? sf::Color::White : sf::Color::Black);
	}
}

TEST_F(MatchScreenTest, MoneyTextShowsThePlayerSidesMoney)
{
	MatchSetup(*match).setMoney(Side::White, 3);
	MatchSetup(*match).setMoney(Side::Black, -2);
	screen->update();
	EXPECT_EQ(text(screen->panel().moneyText()), "White money: 3");
	screen->switchControl();
	screen->update();
	EXPECT_EQ(text(screen->panel().moneyText()), "Black money: -2");
}

// Selecting draws the rectangle in cyan, ordering in red. A left press starts
// a selection and a right press an order, each ending the other, so the two
// never run at once.
TEST_F(MatchScreenTest, DragRectangleRunsFromTheStartCellToTheMouse)
{
	struct Case {
		sf::Mouse::Button button;
		sf::Color outline;
	};
	const Case cases[] = {
		{sf::Mouse::Left, sf::Color::Cyan},
		{sf::Mouse::Right, sf::Color::Red},
	};
	for(const Case &test : cases)
	{
		restart();
		// Zoom factor 4 with the board's corner at (-100, -50).
		screen->handleEvent(mouseWheel(2, 100, 50));
		ASSERT_EQ(screen->view().zoomFactor(), 4);
		ASSERT_EQ(screen->view().position(), sf::Vector2f(-100.f, -50.f));
		// The press at the start cell (10.5, 20), which lies at
		// (-100 + 42, -50 + 80).
		screen->handleEvent(mouseButton(sf::Event::MouseButtonPressed, test.button, -58, 30));
		ASSERT_EQ(screen->selecting(), test.button == sf::Mouse::Left);
		ASSERT_EQ(screen->ordering(), test.button == sf::Mouse::Right);
		screen->handleEvent(mouseMove(300, 20 + 40 + 10));
		screen->update();

		EXPECT_EQ(screen->dragRectangle().getPosition(), sf::Vector2f(-58.f, 30.f));
		EXPECT_EQ(screen->dragRectangle().getSize(), sf::Vector2f(358.f, 40.f));
		EXPECT_EQ(screen->dragRectangle().getOutlineColor(), test.outline);
	}

	// The rectangle follows the mouse above the start cell too: the height
	// goes negative.
	screen->handleEvent(mouseMove(50, 10));
	screen->update();
	EXPECT_EQ(screen->dragRectangle().getSize(), sf::Vector2f(108.f, -20.f));

	// Without a drag the rectangle is left as it was.
	screen->handleEvent(mouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Right, 50, 10));
	ASSERT_FALSE(screen->selecting());
	ASSERT_FALSE(screen->ordering());
	screen->handleEvent(mouseMove(500, 500));
	screen->update();
	EXPECT_EQ(screen->dragRectangle().getSize(), sf::Vector2f(108.f, -20.f));
}
