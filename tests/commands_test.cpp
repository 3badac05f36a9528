// The commanders' orders and the panel commands and keys that give them:
// selecting by type, stepping a type's behaviour, buying speed and block
// chance, selling pawns, and all of it while the match is paused or over. The
// rules are checked on the match's orders; what the screen adds (the side it
// orders for, the Control key, Delete, the Buttons) through its events.

#include "PanelGame.h"

#include "app/Game.h"
#include "app/GameWindow.h"
#include "match/MatchSetup.h"
#include "screen/ScreenLayout.h"
#include "screen/board/BoardPicture.h"
#include "screen/panel/ButtonList.h"

#include <limits>
#include <vector>

using namespace paneltest;

class Commands : public PanelGame {
protected:
	// The head of a piece file has one word a line: its name, then its
	// energy per turn. Replaces that line of the data set's copy.
	void rewritePieceFile(const std::string &file, size_t line, const std::string &text)
	{
		const std::string path = dir / (ResourcePaths::piecesDir + file);
		std::vector<std::string> lines = test::lines(test::readFile(path));
		ASSERT_LT(line, lines.size());
		lines[line] = text;
		std::string joined;
		for(const std::string &each : lines)
			joined += each + "\n";
		test::writeFile(path, joined);
	}

	// Every side's settings for every type: White's in chess-set order, then
	// Black's.
	std::vector<TypeSettings> allSettings() const
	{
		std::vector<TypeSettings> all;
		for(Side side : {Side::White, Side::Black})
			for(const std::unique_ptr<PieceType> &entry : match->chessSet())
				all.push_back(match->settings(side, *entry));
		return all;
	}

	size_t settingsIndex(Side side, const PieceType &entry) const
	{
		return (side == Side::White ? 0 : match->chessSet().size()) + static_cast<size_t>(entry.index);
	}

	// Records that hold no piece: the pool's free slots, all of them when
	// nothing was removed yet.
	size_t deadRecords() const
	{
		size_t dead = 0;
		for(const Piece &record : match->pieces())
			dead += record.dead;
		return dead;
	}

	// Places White pawns on the empty cells from row 100 on and gives their
	// slots in placing order.
	std::vector<int32_t> placePawns(size_t count)
	{
		std::vector<int32_t> slots;
		for(int y = 100; y < Board::height && slots.size() < count; ++y)
			for(int x = 0; x < Board::width && slots.size() < count; ++x)
				if(match->board().occupantAt(Board::countIndex(x, y)) == -1)
					slots.push_back(place("Pawn", Side::White, x, y));
		return slots;
	}
};

namespace {
	void expectSameSettings(const std::vector<TypeSettings> &actual, const std::vector<TypeSettings> &expected)
	{
		ASSERT_EQ(actual.size(), expected.size());
		for(size_t i = 0; i < actual.size(); ++i)
		{
			EXPECT_EQ(actual[i].energyRate, expected[i].energyRate) << "settings " << i;
			EXPECT_EQ(actual[i].blockChance, expected[i].blockChance) << "settings " << i;
			EXPECT_EQ(actual[i].behaviour, expected[i].behaviour) << "settings " << i;
		}
	}
}

TEST_F(Commands, SelectAllMarksEveryLiveOwnPieceAndNothingElse)
{
	build();
	for(Side side : {Side::White, Side::Black})
	{
		SCOPED_TRACE(sideName(side));
		playAs(side);
		int32_t pawn = place("Pawn", side, 10, 10);
		int32_t queen = place("Queen", side, 390, 270);
		int32_t enemy = place("Pawn", otherSide(side), 11, 10);
		int32_t dead = place("Rook", side, 12, 10);
		MatchSetup(*match).removePiece(dead);
		piece(enemy).selected = true;
		piece(dead).selected = true;

		screen->runCommand("select_all");

		for(int32_t slot : {pawn, queen, match->kingSlot(side)})
			EXPECT_TRUE(match->piece(slot).selected) << "slot " << slot;
		for(int32_t slot : {enemy, dead, match->kingSlot(otherSide(side))})
			EXPECT_FALSE(match->piece(slot).selected) << "slot " << slot;

		for(int32_t slot : {pawn, queen, enemy})
			MatchSetup(*match).removePiece(slot);
	}
}

namespace {
	// Own pawn selected, own pawn unselected, own knight selected, enemy
	// pawn selected, enemy pawn unselected, enemy knight selected, own dead
	// pawn selected.
	enum { OwnPawn, OwnPawnIdle, OwnKnight, EnemyPawn, EnemyPawnIdle, EnemyKnight, DeadPawn, Marks };

	struct SelectCase {
		const char *label;
		const char *command;
		Side side;
		sf::Keyboard::Key held;
		bool selected[Marks];
	};

	const SelectCase selectCases[] = {
		{"plain click", "select_pawn", Side::White, sf::Keyboard::Unknown,
			{true, true, false, true, false, true, true}},
		{"left Control narrows", "select_pawn", Side::White, sf::Keyboard::LControl,
			{true, false, false, true, false, true, true}},
		{"right Control narrows", "select_pawn", Side::White, sf::Keyboard::RControl,
			{true, false, false, true, false, true, true}},
		{"Shift is no Control", "select_pawn", Side::White, sf::Keyboard::LShift,
			{true, true, false, true, false, true, true}},
		{"another type", "select_knight", Side::White, sf::Keyboard::Unknown,
			{false, false, true, true, false, true, true}},
		{"another type narrowed", "select_knight", Side::White, sf::Keyboard::LControl,
			{false, false, true, true, false, true, true}},
		{"playing Black", "select_pawn", Side::Black, sf::Keyboard::Unknown,
			{true, true, false, true, false, true, true}},
		{"playing Black, narrowed", "select_pawn", Side::Black, sf::Keyboard::RControl,
			{true, false, false, true, false, true, true}},
	};
}

TEST_F(Commands, SelectByTypeReplacesOrWithControlNarrowsTheSelection)
{
	build();
	for(const SelectCase &c : selectCases)
	{
		SCOPED_TRACE(c.label);
		playAs(c.side);
		Side own = c.side, enemy = otherSide(c.side);
		int32_t slots[Marks] = {
			place("Pawn", own, 20, 20),
			place("Pawn", own, 21, 20),
			place("Knight", own, 22, 20),
			place("Pawn", enemy, 23, 20),
			place("Pawn", enemy, 24, 20),
			place("Knight", enemy, 25, 20),
			place("Pawn", own, 26, 20),
		};
		MatchSetup(*match).removePiece(slots[DeadPawn]);
		for(int mark : {OwnPawn, OwnKnight, EnemyPawn, EnemyKnight, DeadPawn})
			piece(slots[mark]).selected = true;

		heldKey = c.held;
		screen->runCommand(c.command);
		heldKey = sf::Keyboard::Unknown;

		for(int mark = 0; mark < Marks; ++mark)
			EXPECT_EQ(match->piece(slots[mark]).selected, c.selected[mark]) << "piece " << mark;

		for(int mark = 0; mark < Marks; ++mark)
			if(!match->piece(slots[mark]).dead)
				MatchSetup(*match).removePiece(slots[mark]);
	}
}

// Every per-type command the panel knows gives its order for the side the
// player commands, to the one type it names and nothing else.
TEST_F(Commands, EachTypeCommandOrdersForItsTypeAndThePlayersSide)
{
	build();
	const BehaviourList &list = match->behaviours();
	int commands = 0;
	for(Side side : {Side::White, Side::Black})
		for(const std::string &command : commandNames())
		{
			SCOPED_TRACE(command + ", playing " + sideName(side));
			playAs(side);
			MatchSetup(*match).setMoney(side, 1000);
			MatchSetup(*match).setMoney(otherSide(side), 500);
			std::vector<TypeSettings> expected = allSettings();
			int32_t expectedMoney = 1000;

			std::string typeName;
			const PieceType *named = nullptr;
			int32_t own = -1, other = -1;
			if(!(typeName = typeOfCommand(command, "speed_")).empty())
			{
				named = &type(typeName);
				++expected[settingsIndex(side, *named)].energyRate;
				expectedMoney -= 10;
			}
			else if(!(typeName = typeOfCommand(command, "block_")).empty())
			{
				named = &type(typeName);
				++expected[settingsIndex(side, *named)].blockChance;
				expectedMoney -= 10;
			}
			else if(!(typeName = typeOfCommand(command, "ai_")).empty())
			{
				named = &type(typeName);
				// Every type starts with the second behaviour.
				ASSERT_EQ(expected[settingsIndex(side, *named)].behaviour, list[1].get());
				expected[settingsIndex(side, *named)].behaviour = list[2].get();
			}
			else if(!(typeName = typeOfCommand(command, "select_")).empty())
			{
				named = &type(typeName);
				// One own piece of the type, unselected, and one of another
				// type, selected.
				const std::string otherType = typeName == "Pawn" ? "Rook" : "Pawn";
				own = place(typeName, side, 60, 60);
				other = place(otherType, side, 61, 60);
				piece(other).selected = true;
			}
			else
				continue;
			++commands;

			screen->runCommand(command);

			expectSameSettings(allSettings(), expected);
			EXPECT_EQ(match->money(side), expectedMoney);
			EXPECT_EQ(match->money(otherSide(side)), 500);
			if(own >= 0)
			{
				EXPECT_TRUE(match->piece(own).selected);
				EXPECT_FALSE(match->piece(other).selected);
				MatchSetup(*match).removePiece(own);
				MatchSetup(*match).removePiece(other);
			}
		}
	// Four verbs for each of the six types, for each side.
	EXPECT_EQ(commands, 2 * 4 * 6);
}

TEST_F(Commands, BehaviourButtonsStepThroughTheListAndWrap)
{
	build("0 0 10 10 ai_pawn\n");
	const BehaviourList &list = match->behaviours();
	ASSERT_EQ(list.size(), 5u);
	send(mouseMove(5, 5));

	for(Side side : {Side::White, Side::Black})
	{
		SCOPED_TRACE(sideName(side));
		playAs(side);
		const Behaviour *otherSides = settings("Pawn", otherSide(side)).behaviour;
		const Behaviour *knights = settings("Knight", side).behaviour;
		// Every type starts with the second behaviour.
		ASSERT_EQ(settings("Pawn", side).behaviour, list[1].get());
		for(size_t expected : {2, 3, 4, 0, 1, 2})
		{
			send(mousePress(sf::Mouse::Left, 5, 5));
			EXPECT_EQ(settings("Pawn", side).behaviour, list[expected].get()) << "expected entry " << expected;
			// The Pawn's group is the lowest of the panel.
			EXPECT_EQ(std::string(screen->panel().behaviourLabels()[5].getString()), list[expected]->name);
		}
		EXPECT_EQ(settings("Pawn", otherSide(side)).behaviour, otherSides);
		EXPECT_EQ(settings("Knight", side).behaviour, knights);
	}
}

TEST_F(Commands, BehavioursAreFoundByIdentityNotByName)
{
	// A sixth behaviour read from the same file as the second: a twin of the
	// same name.
	const std::string listPath = dir / ResourcePaths::behaviourListFile;
	test::writeFile(listPath, test::readFile(listPath) + "\nsoldier\n");
	build();
	const BehaviourList &list = match->behaviours();
	ASSERT_EQ(list.size(), 6u);
	ASSERT_EQ(list[5]->name, list[1]->name);
	Behaviour stranger;
	stranger.name = list[2]->name;

	struct Step {
		const Behaviour *from;
		const Behaviour *to;
	};
	const Step steps[] = {
		{list[1].get(), list[2].get()},
		{list[5].get(), list[0].get()},
		{list[4].get(), list[5].get()},
		{&stranger, list[0].get()},
		{nullptr, list[0].get()},
	};
	for(Side side : {Side::White, Side::Black})
		for(const Step &step : steps)
		{
			SCOPED_TRACE(sideName(side));
			settings("Rook", side).behaviour = step.from;
			match->stepBehaviour(side, "Rook");
			EXPECT_EQ(settings("Rook", side).behaviour, step.to);
		}
}

namespace {
	struct PurchaseCase {
		const char *label;
		const char *typeName;
		bool speed;
		int32_t level;
		int32_t money;
		bool buys;
		int32_t moneyAfter;
	};

	const PurchaseCase purchaseCases[] = {
		{"10 is not enough for the first speed", "Pawn", true, 0, 10, false, 10},
		{"11 buys the first speed", "Pawn", true, 0, 11, true, 1},
		{"nothing to spend", "Knight", true, 0, 0, false, 0},
		{"the fourth speed costs 100", "Queen", true, 3, 100, false, 100},
		{"101 buys the fourth speed", "Queen", true, 3, 101, true, 1},
		{"a rate below the base is priced by its square", "Bishop", true, -2, 51, true, 1},
		{"11 buys the first block", "Queen", false, 0, 11, true, 1},
		{"the king's block, not enough", "King", false, 0, 10, false, 10},
		{"the king's block, bought", "King", false, 0, 11, true, 1},
		{"the eighth block costs 500", "Bishop", false, 7, 500, false, 500},
		{"501 buys the eighth block", "Rook", false, 7, 501, true, 1},
		{"no upper limit", "Knight", false, 100, 100011, true, 1},
	};
}

TEST_F(Commands, APurchaseNeedsMoreMoneyThanItsPrice)
{
	build();
	for(const PurchaseCase &c : purchaseCases)
		for(Side side : {Side::White, Side::Black})
		{
			SCOPED_TRACE(std::string(c.label) + ", for " + sideName(side));
			Side other = otherSide(side);
			const PieceType &t = type(c.typeName);
			TypeSettings &own = settings(c.typeName, side);
			int32_t &bought = c.speed ? own.energyRate : own.blockChance;
			int32_t &untouched = c.speed ? own.blockChance : own.energyRate;
			bought = (c.speed ? t.energyPerTurn : 0) + c.level;
			int32_t boughtBefore = bought, untouchedBefore = untouched;
			const TypeSettings othersBefore = settings(c.typeName, other);
			MatchSetup(*match).setMoney(side, c.money);
			MatchSetup(*match).setMoney(other, 1000000);

			if(c.speed)
				match->buySpeed(side, c.typeName);
			else
				match->buyBlock(side, c.typeName);

			EXPECT_EQ(bought, boughtBefore + (c.buys ? 1 : 0));
			EXPECT_EQ(match->money(side), c.moneyAfter);
			EXPECT_EQ(untouched, untouchedBefore);
			EXPECT_EQ(settings(c.typeName, other).energyRate, othersBefore.energyRate);
			EXPECT_EQ(settings(c.typeName, other).blockChance, othersBefore.blockChance);
			EXPECT_EQ(match->money(other), 1000000);
		}
}

TEST_F(Commands, ExtremeLevelsAreBeyondAnyMoney)
{
	// Levels whose price squares past 64 bits must still read as
	// unaffordable: a pawn file with the lowest rate there is, and White's
	// pawns bought up to the highest.
	rewritePieceFile("pawn", 1, std::to_string(std::numeric_limits<int32_t>::min()));
	build();
	ASSERT_EQ(type("Pawn").energyPerTurn, std::numeric_limits<int32_t>::min());
	TypeSettings &pawns = settings("Pawn", Side::White);
	pawns.energyRate = std::numeric_limits<int32_t>::max();
	pawns.blockChance = std::numeric_limits<int32_t>::min();
	MatchSetup(*match).setMoney(Side::White, std::numeric_limits<int32_t>::max());

	match->buySpeed(Side::White, "Pawn");
	match->buyBlock(Side::White, "Pawn");

	EXPECT_EQ(pawns.energyRate, std::numeric_limits<int32_t>::max());
	EXPECT_EQ(pawns.blockChance, std::numeric_limits<int32_t>::min());
	EXPECT_EQ(match->money(Side::White), std::numeric_limits<int32_t>::max());
}

// A rate or block chance at the largest number cannot rise: the purchase
// takes no money, and the pieces keep acting (a rate that wrapped round
// would leave them at the lowest energy for good). Money never wraps either.
TEST_F(Commands, NothingBoughtOrSoldWrapsRoundTheLargestNumber)
{
	const int32_t largest = std::numeric_limits<int32_t>::max();
	const struct {
		const char *what;
		int32_t rate, chance;
		int32_t rateAfter, chanceAfter;
		int32_t moneyAfter;
	} cases[] = {
		{"a rate one below the largest rises", largest - 1, 0, largest, 1, 1000 - 10 - 10},
		{"a rate at the largest stays", largest, 5, largest, 6, 1000 - 260},
		{"a block chance at the largest stays", 32, largest, 33, largest, 1000 - 10},
	};
	for(const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		// The file's rate: the first purchase of speed costs 10.
		rewritePieceFile("pawn", 1, std::to_string(c.rate));
		build();
		TypeSettings &now = settings("Pawn", Side::White);
		ASSERT_EQ(now.energyRate, c.rate);
		now.blockChance = c.chance;
		MatchSetup(*match).setMoney(Side::White, 1000);
		match->buySpeed(Side::White, "Pawn");
		match->buyBlock(Side::White, "Pawn");
		EXPECT_EQ(now.energyRate, c.rateAfter);
		EXPECT_EQ(now.blockChance, c.chanceAfter);
		EXPECT_EQ(match->money(Side::White), c.moneyAfter);
	}

	// A sale at the largest purse keeps it there; the pawn still goes.
	build();
	const int32_t pawn = place("Pawn", Side::White, 30, 30);
	piece(pawn).selected = true;
	MatchSetup(*match).setMoney(Side::White, largest);
	EXPECT_EQ(match->sellPawns(Side::White), 1);
	EXPECT_EQ(match->money(Side::White), largest);
	EXPECT_TRUE(piece(pawn).dead);
}

TEST_F(Commands, RepeatedPurchasesCostTenTwentyFiftyAHundred)
{
	build();
	for(bool speed : {true, false})
	{
		const char *typeName = speed ? "Queen" : "King";
		SCOPED_TRACE(typeName);
		TypeSettings &white = settings(typeName, Side::White);
		int32_t &level = speed ? white.energyRate : white.blockChance;
		int32_t start = level;
		const TypeSettings blackBefore = settings(typeName, Side::Black);
		MatchSetup(*match).setMoney(Side::White, 1000);
		MatchSetup(*match).setMoney(Side::Black, 7);

		int32_t expectedMoney = 1000;
		int32_t bought = 0;
		for(int32_t price : {10, 20, 50, 100})
		{
			if(speed)
				match->buySpeed(Side::White, typeName);
			else
				match->buyBlock(Side::White, typeName);
			expectedMoney -= price;
			EXPECT_EQ(match->money(Side::White), expectedMoney);
			EXPECT_EQ(level, start + ++bought);
		}
		EXPECT_EQ(settings(typeName, Side::Black).energyRate, blackBefore.energyRate);
		EXPECT_EQ(settings(typeName, Side::Black).blockChance, blackBefore.blockChance);
		EXPECT_EQ(match->money(Side::Black), 7);
	}
}

TEST_F(Commands, TypesSharingANameBuyInChessSetOrderAsFarAsTheMoneyGoes)
{
	// The knight file names its type "Pawn" too; the pawns come first in the
	// chess set.
	rewritePieceFile("knight", 0, "Pawn");
	build();
	const PieceType &pawns = *match->chessSet()[0];
	const PieceType &knights = *match->chessSet()[1];
	ASSERT_EQ(pawns.name, "Pawn");
	ASSERT_EQ(knights.name, "Pawn");
	int32_t &pawnRate = MatchSetup(*match).editSettings(Side::White, pawns).energyRate;
	int32_t &knightRate = MatchSetup(*match).editSettings(Side::White, knights).energyRate;
	knightRate = knights.energyPerTurn + 1;
	int32_t pawnStart = pawnRate, knightStart = knightRate;

	// The pawn type comes first and pays 10; the 20 the other needs is no
	// longer there.
	MatchSetup(*match).setMoney(Side::White, 25);
	match->buySpeed(Side::White, "Pawn");
	EXPECT_EQ(pawnRate, pawnStart + 1);
	EXPECT_EQ(knightRate, knightStart);
	EXPECT_EQ(match->money(Side::White), 15);

	// Enough for both, each at its own price.
	MatchSetup(*match).setMoney(Side::White, 100);
	match->buySpeed(Side::White, "Pawn");
	EXPECT_EQ(pawnRate, pawnStart + 2);
	EXPECT_EQ(knightRate, knightStart + 1);
	EXPECT_EQ(match->money(Side::White), 100 - 20 - 20);
}

TEST_F(Commands, OrdersForATypeTheSetLacksDoNothing)
{
	// The queen file names its type otherwise.
	rewritePieceFile("queen", 0, "Empress");
	build();
	ASSERT_EQ(match->typeNamed("Queen"), nullptr);
	MatchSetup(*match).setMoney(Side::White, 1000);
	const std::vector<TypeSettings> before = allSettings();

	match->stepBehaviour(Side::White, "Queen");
	match->buySpeed(Side::White, "Queen");
	match->buyBlock(Side::White, "Queen");
	// And the commands that name it, through the panel.
	for(const char *command : {"ai_queen", "speed_queen", "block_queen"})
		screen->runCommand(command);

	expectSameSettings(allSettings(), before);
	EXPECT_EQ(match->money(Side::White), 1000);
}

TEST_F(Commands, DeleteSellsTheSelectedOwnPawns)
{
	build();
	int32_t sold = place("Pawn", Side::White, 30, 30);
	int32_t alsoSold = place("Pawn", Side::White, 31, 30);
	int32_t unselected = place("Pawn", Side::White, 32, 30);
	int32_t knight = place("Knight", Side::White, 33, 30);
	int32_t enemy = place("Pawn", Side::Black, 34, 30);
	for(int32_t slot : {sold, alsoSold, knight, enemy})
		piece(slot).selected = true;
	const size_t freeBefore = deadRecords();

	send(keyPress(sf::Keyboard::Delete));

	EXPECT_EQ(match->money(Side::White), 2);
	EXPECT_EQ(match->money(Side::Black), 0);
	for(int32_t slot : {sold, alsoSold})
	{
		const Piece &record = match->piece(slot);
		EXPECT_TRUE(record.dead) << "slot " << slot;
		EXPECT_EQ(match->board().occupantAt(Board::countIndex(record.x, record.y)), -1);
	}
	for(int32_t slot : {unselected, knight, enemy})
	{
		const Piece &record = match->piece(slot);
		EXPECT_FALSE(record.dead) << "slot " << slot;
		EXPECT_EQ(match->board().occupantAt(Board::countIndex(record.x, record.y)), slot);
	}

	// A sold pawn is not sold twice.
	send(keyPress(sf::Keyboard::Delete));
	EXPECT_EQ(match->money(Side::White), 2);

	// Both slots were freed once each, in selling order, behind those free
	// before: the placements after those reuse them, then the pool grows.
	const int32_t firstNewSlot = static_cast<int32_t>(match->pieces().size());
	std::vector<int32_t> next = placePawns(freeBefore + 3);
	ASSERT_EQ(next.size(), freeBefore + 3);
	EXPECT_EQ(std::vector<int32_t>(next.end() - 3, next.end()),
		(std::vector<int32_t>{sold, alsoSold, firstNewSlot}));
}

TEST_F(Commands, SellingGivesHowManyPawnsLeftTheBoard)
{
	build();
	int32_t first = place("Pawn", Side::Black, 30, 30);
	int32_t second = place("Pawn", Side::Black, 31, 30);
	for(int32_t slot : {first, second})
		piece(slot).selected = true;

	// Kept by their block chance: paid for, but none left.
	settings("Pawn", Side::Black).blockChance = 100;
	EXPECT_EQ(match->sellPawns(Side::Black), 0);
	EXPECT_EQ(match->money(Side::Black), 2);
	// White has nothing selected to sell.
	EXPECT_EQ(match->sellPawns(Side::White), 0);
	EXPECT_EQ(match->money(Side::White), 0);

	settings("Pawn", Side::Black).blockChance = 0;
	EXPECT_EQ(match->sellPawns(Side::Black), 2);
	EXPECT_EQ(match->money(Side::Black), 4);
	EXPECT_EQ(match->sellPawns(Side::Black), 0);
	EXPECT_EQ(match->money(Side::Black), 4);
}

// While paused, the board picture shows a sold pawn's cover gone at the next
// frame, as it shows the colours after a pause toggle.
TEST_F(Commands, ASaleWhilePausedShowsOnTheBoardAtOnce)
{
	build();
	int32_t pawn = place("Pawn", Side::White, 200, 140);
	// The first paused frame uploads the board with the pawn's cover.
	send(keyPress(sf::Keyboard::Space));
	screen->update();
	const sf::Color covered = shownBoard().getPixel(199, 139);
	piece(pawn).selected = true;

	send(keyPress(sf::Keyboard::Delete));
	screen->update();

	ASSERT_TRUE(match->piece(pawn).dead);
	const sf::Color shown = shownBoard().getPixel(199, 139);
	EXPECT_NE(shown, covered);
	EXPECT_EQ(shown, BoardPicture::cellColour(199, 139, 0, 0, Side::White));
}

TEST_F(Commands, APawnItsBlockChanceSavesIsPaidForAtEveryPress)
{
	build();
	for(Side side : {Side::White, Side::Black})
	{
		SCOPED_TRACE(sideName(side));
		playAs(side);
		settings("Pawn", side).blockChance = 100;
		int32_t pawn = place("Pawn", side, 40, 40);
		piece(pawn).selected = true;

		for(int32_t press = 1; press <= 3; ++press)
		{
			send(keyPress(sf::Keyboard::Delete));
			EXPECT_EQ(match->money(side), press);
			EXPECT_FALSE(match->piece(pawn).dead);
			EXPECT_TRUE(match->piece(pawn).selected);
			EXPECT_EQ(match->board().occupantAt(Board::countIndex(40, 40)), pawn);
		}
		EXPECT_EQ(match->money(otherSide(side)), 0);

		settings("Pawn", side).blockChance = 0;
		send(keyPress(sf::Keyboard::Delete));
		EXPECT_TRUE(match->piece(pawn).dead);
		EXPECT_EQ(match->money(side), 4);
		MatchSetup(*match).setMoney(side, 0);
	}
}

TEST_F(Commands, LabelsShowEachGroupsTypeForThePlayersSide)
{
	build();
	const ChessSet &chessSet = match->chessSet();
	const BehaviourList &list = match->behaviours();
	// Group k shows chess-set entry 5 - k: the rook's is the third.
	ASSERT_EQ(chessSet[3]->name, "Rook");
	settings("Rook", Side::White).energyRate = 41;
	for(int k = 0; k < ScreenLayout::labelGroups; ++k)
	{
		const PieceType &entry = *chessSet[static_cast<size_t>(Match::kingType - k)];
		TypeSettings &white = MatchSetup(*match).editSettings(Side::White, entry);
		TypeSettings &black = MatchSetup(*match).editSettings(Side::Black, entry);
		if(k != 2)
			white.energyRate = 100 + k;
		white.blockChance = 200 + k;
		white.behaviour = list[static_cast<size_t>(k) % list.size()].get();
		black.energyRate = -300 - k;
		black.blockChance = 400 + k;
		black.behaviour = list[static_cast<size_t>(k + 2) % list.size()].get();
	}

	// Any mouse press brings the labels up to date.
	send(mousePress(sf::Mouse::Middle, 100, 100));
	EXPECT_EQ(screen->panel().energyLabels()[2].getString(), "41");
	for(Side side : {Side::White, Side::Black})
	{
		SCOPED_TRACE(sideName(side));
		playAs(side);
		for(int k = 0; k < ScreenLayout::labelGroups; ++k)
		{
			const TypeSettings &shown = settings(chessSet[static_cast<size_t>(Match::kingType - k)]->name, side);
			EXPECT_EQ(std::string(screen->panel().behaviourLabels()[k].getString()), shown.behaviour->name)
				<< "group " << k;
			EXPECT_EQ(screen->panel().energyLabels()[k].getString(), std::to_string(shown.energyRate))
				<< "group " << k;
			EXPECT_EQ(screen->panel().blockLabels()[k].getString(), std::to_string(shown.blockChance))
				<< "group " << k;
		}
	}
}

// A data set too small for the panel's six groups or for a behaviour step
// makes no match, so the commands never meet a missing type or behaviour.
TEST_F(Commands, ADataSetTooSmallForThePanelMakesNoMatch)
{
	struct SmallCase {
		const std::string *file;
		const char *text;
		const char *problem;
	};
	const SmallCase cases[] = {
		{&ResourcePaths::behaviourListFile, "", "Behaviour list needs at least 2 behaviours, found 0"},
		{&ResourcePaths::pieceListFile, "pawn knight bishop rook\n",
			"Chess set needs at least 6 piece types, found 4"},
	};
	for(const SmallCase &c : cases)
	{
		SCOPED_TRACE(*c.file);
		test::TempDir folder;
		test::copyShippedResources(folder.path());
		test::writeFile(folder / *c.file, c.text);
		test::InDirectory there(folder.path());

		std::string problem;
		EXPECT_FALSE(Match::load(seed, problem));
		EXPECT_EQ(problem, c.problem);
	}
}

namespace {
	struct StoppedCase {
		const char *label;
		bool pause;
		bool end;
	};

	const StoppedCase stoppedCases[] = {
		{"paused", true, false},
		{"over", false, true},
		{"over and paused", true, true},
	};
}

TEST_F(Commands, EverythingStillWorksWhileTheMatchStandsStill)
{
	for(const StoppedCase &c : stoppedCases)
	{
		SCOPED_TRACE(c.label);
		build("0 0 10 10 speed_pawn\n");
		int32_t pawn = place("Pawn", Side::White, 100, 100);
		int32_t knight = place("Knight", Side::White, 101, 100);
		if(c.end)
		{
			MatchSetup(*match).removePiece(match->kingSlot(Side::Black));
			screen->update();
			ASSERT_TRUE(match->over());
		}
		if(c.pause)
		{
			send(keyPress(sf::Keyboard::Space));
			ASSERT_TRUE(screen->paused());
		}

		// A drag over both pieces, a narrowing select, a behaviour step.
		send(mousePress(sf::Mouse::Left, 199, 199));
		send(mouseRelease(sf::Mouse::Left, 203, 201));
		EXPECT_TRUE(match->piece(pawn).selected);
		EXPECT_TRUE(match->piece(knight).selected);
		screen->runCommand("select_pawn");
		EXPECT_FALSE(match->piece(knight).selected);
		const Behaviour *before = settings("Pawn", Side::White).behaviour;
		screen->runCommand("ai_pawn");
		EXPECT_NE(settings("Pawn", Side::White).behaviour, before);

		// An order, a purchase through the panel and a sale.
		send(mousePress(sf::Mouse::Right, 300, 300));
		send(mouseRelease(sf::Mouse::Right, 300, 300));
		EXPECT_EQ(match->piece(pawn).destination.left, 150);
		MatchSetup(*match).setMoney(Side::White, 11);
		int32_t rate = settings("Pawn", Side::White).energyRate;
		send(mouseMove(5, 5));
		send(mousePress(sf::Mouse::Left, 5, 5));
		EXPECT_EQ(settings("Pawn", Side::White).energyRate, rate + 1);
		EXPECT_EQ(match->money(Side::White), 1);
		send(keyPress(sf::Keyboard::Delete));
		EXPECT_TRUE(match->piece(pawn).dead);
		EXPECT_EQ(match->money(Side::White), 2);

		// The hand-over, the wheel and the help picture.
		send(keyPress(sf::Keyboard::Tab));
		EXPECT_EQ(screen->controlledSide(), Side::Black);
		send(mouseWheel(1, 100, 100));
		EXPECT_EQ(screen->view().zoomLevel(), 1);
		send(keyPress(sf::Keyboard::Slash));
		EXPECT_FALSE(screen->helpShown());

		close();
	}
}

// Without a match there is no screen, and the window's input reaches nothing.
TEST_F(Commands, AGameWithoutAUsableDataSetIgnoresItsInput)
{
	// One behaviour is too few to make a match.
	test::writeFile(dir / ResourcePaths::behaviourListFile, "hunter\n");
	here = std::make_unique<test::InDirectory>(dir.path());
	GameWindow game;
	game.game = std::make_unique<Game>(seed);
	ASSERT_FALSE(game.game->match());
	ASSERT_FALSE(game.game->screen());
	EXPECT_EQ(game.game->problem(), "Behaviour list needs at least 2 behaviours, found 1");

	for(const sf::Event &event : {keyPress(sf::Keyboard::Tab), keyPress(sf::Keyboard::Delete),
		mousePress(sf::Mouse::Left, 10, 10), mouseRelease(sf::Mouse::Left, 20, 20), mouseWheel(1, 5, 5),
		mouseMove(10, 10), plainEvent(sf::Event::MouseLeft)})
		game.handleEvent(event);
	EXPECT_FALSE(game.game->screen());
	EXPECT_FALSE(game.closeRequested);
}
