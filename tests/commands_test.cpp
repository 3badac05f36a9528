// The panel's commands and the Delete key: selecting by type, stepping a
// type's behaviour, buying speed and block chance, selling pawns, and all of it
// while the match is paused or over.

#include "PanelGame.h"

#include <limits>
#include <vector>

using namespace paneltest;

namespace {
	const char *sideName(Side side)
	{
		return side == Side::White ? "White" : "Black";
	}
}

class Commands : public PanelGame {
protected:
	void playAs(Side side)
	{
		if(game->controlledSide != side)
			game->switchControl();
	}

	// Parts of the data set a test takes away from the Game; they outlive it,
	// since records and types may still point into them.
	ChessSet removedTypes;
	BehaviourList removedBehaviours;
};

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
		game->pool->remove(*game->board, dead);
		piece(enemy).selected = true;
		piece(dead).selected = true;

		game->runCommand("select_all");

		int32_t ownKing = side == Side::White ? game->whiteKingSlot : game->blackKingSlot;
		int32_t otherKing = side == Side::White ? game->blackKingSlot : game->whiteKingSlot;
		for(int32_t slot : {pawn, queen, ownKing})
			EXPECT_TRUE(piece(slot).selected) << "slot " << slot;
		for(int32_t slot : {enemy, dead, otherKing})
			EXPECT_FALSE(piece(slot).selected) << "slot " << slot;

		for(int32_t slot : {pawn, queen, enemy})
			game->pool->remove(*game->board, slot);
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
		game->pool->remove(*game->board, slots[DeadPawn]);
		for(int mark : {OwnPawn, OwnKnight, EnemyPawn, EnemyKnight, DeadPawn})
			piece(slots[mark]).selected = true;

		heldKey = c.held;
		game->runCommand(c.command);
		heldKey = sf::Keyboard::Unknown;

		for(int mark = 0; mark < Marks; ++mark)
			EXPECT_EQ(piece(slots[mark]).selected, c.selected[mark]) << "piece " << mark;

		for(int mark = 0; mark < Marks; ++mark)
			if(!piece(slots[mark]).dead)
				game->pool->remove(*game->board, slots[mark]);
	}
}

TEST_F(Commands, BehaviourButtonsStepThroughTheListAndWrap)
{
	build("0 0 10 10 ai_pawn\n");
	const BehaviourList &list = *game->behaviours;
	ASSERT_EQ(list.size(), 5u);
	send(mouseMove(5, 5));

	for(Side side : {Side::White, Side::Black})
	{
		SCOPED_TRACE(sideName(side));
		playAs(side);
		const Behaviour *otherSides = behaviour("Pawn", otherSide(side));
		const Behaviour *knights = behaviour("Knight", side);
		// Every type starts with the second behaviour.
		ASSERT_EQ(behaviour("Pawn", side), list[1].get());
		for(size_t expected : {2, 3, 4, 0, 1, 2})
		{
			send(mousePress(sf::Mouse::Left, 5, 5));
			EXPECT_EQ(behaviour("Pawn", side), list[expected].get()) << "expected entry " << expected;
			// The Pawn's group is the lowest of the panel.
			EXPECT_EQ(std::string(game->behaviourLabels[5].getString()), list[expected]->name);
		}
		EXPECT_EQ(behaviour("Pawn", otherSide(side)), otherSides);
		EXPECT_EQ(behaviour("Knight", side), knights);
	}
}

TEST_F(Commands, BehavioursAreFoundByIdentityNotByName)
{
	build();
	BehaviourList &list = *game->behaviours;
	// A second behaviour called like entry 1.
	auto twin = std::make_unique<Behaviour>();
	twin->name = list[1]->name;
	list.push_back(std::move(twin));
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
	for(const Step &step : steps)
	{
		behaviour("Rook", Side::White) = step.from;
		game->runCommand("ai_rook");
		EXPECT_EQ(behaviour("Rook", Side::White), step.to);
	}
}

TEST_F(Commands, AnEmptyBehaviourListLeavesTheBehavioursAlone)
{
	build();
	removedBehaviours = std::move(*game->behaviours);
	game->behaviours->clear();
	const Behaviour *before = behaviour("Bishop", Side::White);

	game->runCommand("ai_bishop");
	EXPECT_EQ(behaviour("Bishop", Side::White), before);
}

namespace {
	struct PurchaseCase {
		const char *label;
		const char *command;
		const char *typeName;
		bool speed;
		int32_t level;
		int32_t money;
		bool buys;
		int32_t moneyAfter;
	};

	const PurchaseCase purchaseCases[] = {
		{"10 is not enough for the first speed", "speed_pawn", "Pawn", true, 0, 10, false, 10},
		{"11 buys the first speed", "speed_pawn", "Pawn", true, 0, 11, true, 1},
		{"nothing to spend", "speed_knight", "Knight", true, 0, 0, false, 0},
		{"the fourth speed costs 100", "speed_queen", "Queen", true, 3, 100, false, 100},
		{"101 buys the fourth speed", "speed_queen", "Queen", true, 3, 101, true, 1},
		{"a rate below the base is priced by its square", "speed_bishop", "Bishop", true, -2, 51, true, 1},
		{"11 buys the first block", "block_queen", "Queen", false, 0, 11, true, 1},
		{"the king's block, not enough", "block_king", "King", false, 0, 10, false, 10},
		{"the king's block, bought", "block_king", "King", false, 0, 11, true, 1},
		{"the eighth block costs 500", "block_bishop", "Bishop", false, 7, 500, false, 500},
		{"501 buys the eighth block", "block_rook", "Rook", false, 7, 501, true, 1},
		{"no upper limit", "block_knight", "Knight", false, 100, 100011, true, 1},
	};
}

TEST_F(Commands, APurchaseNeedsMoreMoneyThanItsPrice)
{
	build();
	for(const PurchaseCase &c : purchaseCases)
		for(Side side : {Side::White, Side::Black})
		{
			SCOPED_TRACE(std::string(c.label) + ", playing " + sideName(side));
			playAs(side);
			Side other = otherSide(side);
			PieceType &t = type(c.typeName);
			int32_t &bought = c.speed ? energyRate(c.typeName, side) : blockChance(c.typeName, side);
			int32_t &untouched = c.speed ? blockChance(c.typeName, side) : energyRate(c.typeName, side);
			bought = (c.speed ? t.energyPerTurn : 0) + c.level;
			int32_t boughtBefore = bought, untouchedBefore = untouched;
			int32_t otherRate = energyRate(c.typeName, other), otherChance = blockChance(c.typeName, other);
			money(side) = c.money;
			money(other) = 1000000;

			game->runCommand(c.command);

			EXPECT_EQ(bought, boughtBefore + (c.buys ? 1 : 0));
			EXPECT_EQ(money(side), c.moneyAfter);
			EXPECT_EQ(untouched, untouchedBefore);
			EXPECT_EQ(energyRate(c.typeName, other), otherRate);
			EXPECT_EQ(blockChance(c.typeName, other), otherChance);
			EXPECT_EQ(money(other), 1000000);
		}
}

TEST_F(Commands, ExtremeLevelsAreBeyondAnyMoney)
{
	build();
	// Levels whose price squares past 64 bits must still read as unaffordable.
	PieceType &pawns = type("Pawn");
	pawns.energyPerTurn = std::numeric_limits<int32_t>::min();
	pawns.whiteEnergyRate = std::numeric_limits<int32_t>::max();
	pawns.whiteBlockChance = std::numeric_limits<int32_t>::min();
	game->whiteMoney = std::numeric_limits<int32_t>::max();

	game->runCommand("speed_pawn");
	game->runCommand("block_pawn");

	EXPECT_EQ(pawns.whiteEnergyRate, std::numeric_limits<int32_t>::max());
	EXPECT_EQ(pawns.whiteBlockChance, std::numeric_limits<int32_t>::min());
	EXPECT_EQ(game->whiteMoney, std::numeric_limits<int32_t>::max());
}

TEST_F(Commands, RepeatedPurchasesCostTenTwentyFiftyAHundred)
{
	build();
	for(const char *command : {"speed_queen", "block_king"})
	{
		SCOPED_TRACE(command);
		bool speed = command[0] == 's';
		const char *typeName = speed ? "Queen" : "King";
		int32_t &level = speed ? energyRate(typeName, Side::White) : blockChance(typeName, Side::White);
		int32_t start = level;
		int32_t blackRate = energyRate(typeName, Side::Black);
		int32_t blackChance = blockChance(typeName, Side::Black);
		game->whiteMoney = 1000;
		game->blackMoney = 7;

		int32_t expectedMoney = 1000;
		int32_t bought = 0;
		for(int32_t price : {10, 20, 50, 100})
		{
			game->runCommand(command);
			expectedMoney -= price;
			EXPECT_EQ(game->whiteMoney, expectedMoney);
			EXPECT_EQ(level, start + ++bought);
		}
		EXPECT_EQ(energyRate(typeName, Side::Black), blackRate);
		EXPECT_EQ(blockChance(typeName, Side::Black), blackChance);
		EXPECT_EQ(game->blackMoney, 7);
	}
}

TEST_F(Commands, TypesSharingANameBuyInChessSetOrderAsFarAsTheMoneyGoes)
{
	build();
	PieceType &pawns = type("Pawn");
	PieceType &knights = type("Knight");
	knights.name = "Pawn";
	knights.whiteEnergyRate = knights.energyPerTurn + 1;
	int32_t pawnRate = pawns.whiteEnergyRate, knightRate = knights.whiteEnergyRate;

	// The pawn type comes first and pays 10; the 20 the other needs is no
	// longer there.
	game->whiteMoney = 25;
	game->runCommand("speed_pawn");
	EXPECT_EQ(pawns.whiteEnergyRate, pawnRate + 1);
	EXPECT_EQ(knights.whiteEnergyRate, knightRate);
	EXPECT_EQ(game->whiteMoney, 15);

	// Enough for both, each at its own price.
	game->whiteMoney = 100;
	game->runCommand("speed_pawn");
	EXPECT_EQ(pawns.whiteEnergyRate, pawnRate + 2);
	EXPECT_EQ(knights.whiteEnergyRate, knightRate + 1);
	EXPECT_EQ(game->whiteMoney, 100 - 20 - 20);
}

TEST_F(Commands, CommandsForATypeTheSetLacksDoNothing)
{
	build();
	PieceType &queens = type("Queen");
	queens.name = "Empress";
	const Behaviour *behaviourBefore = queens.whiteBehaviour;
	int32_t rate = queens.whiteEnergyRate;
	game->whiteMoney = 1000;

	for(const char *command : {"ai_queen", "speed_queen", "block_queen"})
		game->runCommand(command);

	EXPECT_EQ(queens.whiteBehaviour, behaviourBefore);
	EXPECT_EQ(queens.whiteEnergyRate, rate);
	EXPECT_EQ(queens.whiteBlockChance, 0);
	EXPECT_EQ(game->whiteMoney, 1000);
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
	size_t freeBefore = game->pool->freeSlots.size();

	send(keyPress(sf::Keyboard::Delete));

	EXPECT_EQ(game->whiteMoney, 2);
	EXPECT_EQ(game->blackMoney, 0);
	for(int32_t slot : {sold, alsoSold})
	{
		EXPECT_TRUE(piece(slot).dead) << "slot " << slot;
		EXPECT_EQ(game->board->occupant[Board::countIndex(piece(slot).x, piece(slot).y)], -1);
	}
	EXPECT_EQ(game->pool->freeSlots.size(), freeBefore + 2);
	EXPECT_EQ(game->pool->freeSlots.back(), alsoSold);
	for(int32_t slot : {unselected, knight, enemy})
	{
		EXPECT_FALSE(piece(slot).dead) << "slot " << slot;
		EXPECT_EQ(game->board->occupant[Board::countIndex(piece(slot).x, piece(slot).y)], slot);
	}

	// A sold pawn is not sold twice.
	send(keyPress(sf::Keyboard::Delete));
	EXPECT_EQ(game->whiteMoney, 2);
}

// While paused, the board picture shows a sold pawn's cover gone at the next
// frame, as it shows the colours after a pause toggle.
TEST_F(Commands, ASaleWhilePausedShowsOnTheBoardAtOnce)
{
	build();
	send(keyPress(sf::Keyboard::Space));
	game->update();
	int32_t pawn = place("Pawn", Side::White, 200, 140);
	game->board->refreshImage();
	const sf::Color covered = game->board->texture.copyToImage().getPixel(199, 139);
	piece(pawn).selected = true;

	send(keyPress(sf::Keyboard::Delete));
	game->update();

	ASSERT_TRUE(piece(pawn).dead);
	const sf::Color shown = game->board->texture.copyToImage().getPixel(199, 139);
	EXPECT_NE(shown, covered);
	EXPECT_EQ(shown, Board::cellColour(199, 139, 0, 0, Side::White));
}

TEST_F(Commands, APawnItsBlockChanceSavesIsPaidForAtEveryPress)
{
	build();
	for(Side side : {Side::White, Side::Black})
	{
		SCOPED_TRACE(sideName(side));
		playAs(side);
		blockChance("Pawn", side) = 100;
		int32_t pawn = place("Pawn", side, 40, 40);
		piece(pawn).selected = true;

		for(int32_t press = 1; press <= 3; ++press)
		{
			send(keyPress(sf::Keyboard::Delete));
			EXPECT_EQ(money(side), press);
			EXPECT_FALSE(piece(pawn).dead);
			EXPECT_TRUE(piece(pawn).selected);
			EXPECT_EQ(game->board->occupant[Board::countIndex(40, 40)], pawn);
		}
		EXPECT_EQ(money(otherSide(side)), 0);

		blockChance("Pawn", side) = 0;
		send(keyPress(sf::Keyboard::Delete));
		EXPECT_TRUE(piece(pawn).dead);
		EXPECT_EQ(money(side), 4);
		money(side) = 0;
	}
}

TEST_F(Commands, LabelsOfTypesTheSetLacksStayBlank)
{
	build();
	// Take away the queen and the king: the two top groups have no type.
	for(int i = 0; i < 2; ++i)
	{
		removedTypes.push_back(std::move(game->chessSet->back()));
		game->chessSet->pop_back();
	}
	energyRate("Rook", Side::White) = 41;

	game->refreshLabels();

	for(int k : {0, 1})
	{
		EXPECT_EQ(game->behaviourLabels[k].getString(), "") << "group " << k;
		EXPECT_EQ(game->energyLabels[k].getString(), "") << "group " << k;
		EXPECT_EQ(game->blockLabels[k].getString(), "") << "group " << k;
	}
	EXPECT_EQ(game->energyLabels[2].getString(), "41");
	EXPECT_EQ(std::string(game->behaviourLabels[5].getString()), type("Pawn").whiteBehaviour->name);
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
			game->pool->remove(*game->board, game->blackKingSlot);
			game->update();
			ASSERT_TRUE(game->matchOver);
		}
		if(c.pause)
		{
			send(keyPress(sf::Keyboard::Space));
			ASSERT_TRUE(game->paused);
		}

		// A drag over both pieces, a narrowing select, a behaviour step.
		send(mousePress(sf::Mouse::Left, 199, 199));
		send(mouseRelease(sf::Mouse::Left, 203, 201));
		EXPECT_TRUE(piece(pawn).selected);
		EXPECT_TRUE(piece(knight).selected);
		game->runCommand("select_pawn");
		EXPECT_FALSE(piece(knight).selected);
		const Behaviour *before = behaviour("Pawn", Side::White);
		game->runCommand("ai_pawn");
		EXPECT_NE(behaviour("Pawn", Side::White), before);

		// An order, a purchase through the panel and a sale.
		send(mousePress(sf::Mouse::Right, 300, 300));
		send(mouseRelease(sf::Mouse::Right, 300, 300));
		EXPECT_EQ(piece(pawn).destination.left, 150);
		game->whiteMoney = 11;
		int32_t rate = energyRate("Pawn", Side::White);
		send(mouseMove(5, 5));
		send(mousePress(sf::Mouse::Left, 5, 5));
		EXPECT_EQ(energyRate("Pawn", Side::White), rate + 1);
		EXPECT_EQ(game->whiteMoney, 1);
		send(keyPress(sf::Keyboard::Delete));
		EXPECT_TRUE(piece(pawn).dead);
		EXPECT_EQ(game->whiteMoney, 2);

		// The hand-over, the wheel and the help picture.
		send(keyPress(sf::Keyboard::Tab));
		EXPECT_EQ(game->controlledSide, Side::Black);
		send(mouseWheel(1, 100, 100));
		EXPECT_EQ(game->board->zoom, 1);
		send(keyPress(sf::Keyboard::Slash));
		EXPECT_FALSE(game->helpShown);

		game.reset();
		here.reset();
	}
}

TEST_F(Commands, AGameWithoutAUsableDataSetIgnoresItsInput)
{
	// One behaviour is too few to make a match.
	test::writeFile(dir / "Resources/AI/behaviours", "hunter\n");
	here = std::make_unique<test::InDirectory>(dir.path());
	game = std::make_unique<Game>();
	ASSERT_FALSE(game->usable);

	game->runCommand("select_all");
	game->runCommand("speed_pawn");
	for(const sf::Event &event : {keyPress(sf::Keyboard::Tab), keyPress(sf::Keyboard::Delete),
		mousePress(sf::Mouse::Left, 10, 10), mouseRelease(sf::Mouse::Left, 20, 20), mouseWheel(1, 5, 5)})
		send(event);
	EXPECT_EQ(game->controlledSide, Side::White);
	EXPECT_FALSE(game->selecting);
}
