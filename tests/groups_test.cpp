// Control groups and rally points: the match's rules for them, each case
// played through a session that records it and then replayed from the
// recording, with every hash matching and the same groups, selections and
// destinations at the end; a newcomer in a slot belongs to no group; the
// state hash ignores groups; velmor-sim replays the new orders; and the keys
// and the drag that give them on the screen.

#include "PanelGame.h"

#include "board/Board.h"
#include "content/DataDigest.h"
#include "match/MatchObserver.h"
#include "match/PiecePool.h"
#include "match/StateHash.h"
#include "screen/ControlGroupKeys.h"
#include "session/MatchSession.h"
#include "session/ReplayFormat.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayReader.h"
#include "session/ReplayRecorder.h"

#include <functional>
#include <sstream>

using namespace paneltest;

namespace {
	const CellRect everywhere{0, 0, Board::width, Board::height};
	const CellRect wholeBoard;

	// A piece as it arrived on the board: when, and where it was sent.
	struct Arrival {
		int32_t step;
		const PieceType *type;
		Side side;
		CellRect destination;
	};

	// Notes every piece that arrives during a step, with the destination it
	// arrived with, before any order after that step could change it.
	class ArrivalLog : public MatchObserver {
	public:
		explicit ArrivalLog(const Match &match) : match(match), known(match.pieces().size())
		{
			for(size_t slot = 0; slot < known.size(); ++slot)
				known[slot] = !match.pieces()[slot].dead;
		}

		void orderGiven(const Order &) override {}
		void stepMade() override
		{
			known.resize(match.pieces().size(), false);
			for(size_t slot = 0; slot < match.pieces().size(); ++slot)
			{
				const Piece &piece = match.pieces()[slot];
				if(!piece.dead && !known[slot])
					arrivals.push_back(Arrival{match.steps(), piece.type, piece.side, piece.destination});
				known[slot] = !piece.dead;
			}
		}

		const Match &match;
		std::vector<bool> known;
		std::vector<Arrival> arrivals;
	};

	// The pieces each case starts from, placed by hand on top of the match:
	// two White pawns and a White knight in a row, and a Black pawn apart.
	struct Placed {
		int32_t pawn0, pawn1, knight, enemy;
	};

	// Cells that hold the placed pieces as they stand before the first step.
	const CellRect bothPawns{100, 100, 3, 1};
	const CellRect firstPawn{100, 100, 1, 1};
	const CellRect secondPawnAndKnight{102, 100, 3, 1};
	const CellRect knightAlone{104, 100, 1, 1};
	const CellRect firstPawnAndKnight{100, 100, 5, 1};
	const CellRect enemyCells{300, 50, 1, 1};
	const CellRect rallyCells{50, 60, 7, 8};
	const CellRect knightRally{10, 200, 4, 4};

	struct Timed {
		int32_t step;
		Order order;
	};

	struct RuleCase {
		const char *what;
		std::vector<Timed> orders;
		int32_t steps;
		std::function<void(const Match &, const Placed &, const ArrivalLog &)> check;
	};

	bool selected(const Match &match, int32_t slot)
	{
		return match.piece(slot).selected;
	}

	uint16_t groupBits(std::initializer_list<int> groups)
	{
		uint16_t bits = 0;
		for(int group : groups)
			bits = static_cast<uint16_t>(bits | 1u << group);
		return bits;
	}

	// How many arrivals of the type and side there were, each checked to
	// have arrived sent where the rule says.
	int checkArrivals(const ArrivalLog &log, const std::string &type, Side side,
		const std::function<CellRect(int32_t)> &expected)
	{
		int count = 0;
		for(const Arrival &arrival : log.arrivals)
		{
			if(arrival.type->name != type || arrival.side != side)
				continue;
			++count;
			EXPECT_EQ(arrival.destination, expected(arrival.step)) << type << " arriving at step " << arrival.step;
		}
		return count;
	}

	const RuleCase ruleCases[] = {
		{"a group is the selection it was made from", {
				{0, Order::selectOwn(Side::White, bothPawns)},
				{0, Order::groupSet(Side::White, 1)},
				{0, Order::selectOwn(Side::White, everywhere)},
				{10, Order::groupSelect(Side::White, 1)}}, 20,
			[](const Match &match, const Placed &p, const ArrivalLog &) {
				EXPECT_TRUE(selected(match, p.pawn0));
				EXPECT_TRUE(selected(match, p.pawn1));
				EXPECT_FALSE(selected(match, p.knight));
				EXPECT_FALSE(selected(match, match.kingSlot(Side::White)));
				EXPECT_EQ(match.piece(p.pawn0).groups, groupBits({1}));
				EXPECT_EQ(match.piece(p.knight).groups, 0);
			}},
		{"making a group again replaces it", {
				{0, Order::selectOwn(Side::White, bothPawns)},
				{0, Order::groupSet(Side::White, 1)},
				{5, Order::selectOwn(Side::White, knightAlone)},
				{5, Order::groupSet(Side::White, 1)},
				{5, Order::selectOwn(Side::White, everywhere)},
				{10, Order::groupSelect(Side::White, 1)}}, 20,
			[](const Match &match, const Placed &p, const ArrivalLog &) {
				EXPECT_FALSE(selected(match, p.pawn0));
				EXPECT_FALSE(selected(match, p.pawn1));
				EXPECT_TRUE(selected(match, p.knight));
				EXPECT_EQ(match.piece(p.pawn0).groups, 0);
			}},
		{"a piece belongs to several groups", {
				{0, Order::selectOwn(Side::White, bothPawns)},
				{0, Order::groupSet(Side::White, 1)},
				{0, Order::selectOwn(Side::White, secondPawnAndKnight)},
				{0, Order::groupSet(Side::White, 9)},
				{10, Order::groupSelect(Side::White, 9)},
				{10, Order::groupSelect(Side::White, 1)}}, 20,
			[](const Match &match, const Placed &p, const ArrivalLog &) {
				EXPECT_TRUE(selected(match, p.pawn0));
				EXPECT_TRUE(selected(match, p.pawn1));
				EXPECT_FALSE(selected(match, p.knight));
				EXPECT_EQ(match.piece(p.pawn0).groups, groupBits({1}));
				EXPECT_EQ(match.piece(p.pawn1).groups, groupBits({1, 9}));
				EXPECT_EQ(match.piece(p.knight).groups, groupBits({9}));
			}},
		{"a side's group is its own, and selecting it leaves the other side's marks", {
				{0, Order::selectOwn(Side::Black, enemyCells)},
				{0, Order::groupSet(Side::Black, 1)},
				{0, Order::selectOwn(Side::White, firstPawn)},
				{0, Order::groupSet(Side::White, 1)},
				{0, Order::selectOwn(Side::White, everywhere)},
				{10, Order::groupSelect(Side::White, 1)}}, 20,
			[](const Match &match, const Placed &p, const ArrivalLog &) {
				EXPECT_TRUE(selected(match, p.pawn0));
				EXPECT_FALSE(selected(match, p.knight));
				EXPECT_TRUE(selected(match, p.enemy));
				EXPECT_EQ(match.piece(p.enemy).groups, groupBits({1}));
			}},
		{"a group of nobody selects nobody, and a group out of range does nothing", {
				{0, Order::selectOwn(Side::White, everywhere)},
				{0, Order::groupSet(Side::White, 0)},
				{0, Order::groupSet(Side::White, 10)},
				{10, Order::groupSelect(Side::White, 4)}}, 20,
			[](const Match &match, const Placed &p, const ArrivalLog &) {
				for(const Piece &piece : match.pieces())
					EXPECT_EQ(piece.groups, 0) << "slot " << piece.slot;
				EXPECT_FALSE(selected(match, p.pawn0));
				EXPECT_FALSE(selected(match, match.kingSlot(Side::White)));
			}},
		{"a member that left the board is selected no more", {
				{0, Order::selectOwn(Side::White, firstPawnAndKnight)},
				{0, Order::groupSet(Side::White, 2)},
				{0, Order::selectOwn(Side::White, firstPawn)},
				{0, Order::sellPawns(Side::White)},
				{10, Order::groupSelect(Side::White, 2)}}, 20,
			[](const Match &match, const Placed &p, const ArrivalLog &) {
				EXPECT_TRUE(match.piece(p.pawn0).dead);
				EXPECT_FALSE(selected(match, p.pawn0));
				EXPECT_TRUE(selected(match, p.pawn1));
				EXPECT_TRUE(selected(match, p.knight));
				EXPECT_EQ(match.money(Side::White), 1);
			}},
		{"pieces that arrive after a rally head for it; those on the board keep their destinations", {
				{0, Order::selectOwn(Side::White, bothPawns)},
				{0, Order::rally(Side::White, "Pawn", rallyCells)}}, 900,
			[](const Match &match, const Placed &p, const ArrivalLog &log) {
				EXPECT_GT(checkArrivals(log, "Pawn", Side::White, [](int32_t) { return rallyCells; }), 0);
				EXPECT_GT(checkArrivals(log, "Pawn", Side::Black, [](int32_t) { return wholeBoard; }), 0);
				EXPECT_GT(checkArrivals(log, "Knight", Side::White, [](int32_t) { return wholeBoard; }), 0);
				EXPECT_EQ(match.piece(p.pawn0).destination, wholeBoard);
			}},
		{"a cleared rally sends later arrivals nowhere, and each type and side has its own", {
				{0, Order::rally(Side::White, "Pawn", rallyCells)},
				{0, Order::rally(Side::White, "Knight", knightRally)},
				{0, Order::rally(Side::Black, "Pawn", knightRally)},
				{450, Order::rallyNone(Side::White, "Pawn")}}, 1200,
			[](const Match &, const Placed &, const ArrivalLog &log) {
				// Orders of a step come right after it: a piece that
				// arrived in step 450 still took the rally.
				EXPECT_GT(checkArrivals(log, "Pawn", Side::White, [](int32_t step) {
					return step <= 450 ? rallyCells : wholeBoard; }), 0);
				int before = 0;
				for(const Arrival &arrival : log.arrivals)
					before += arrival.side == Side::White && arrival.type->name == "Pawn" && arrival.step <= 450;
				EXPECT_GT(before, 0);
				EXPECT_GT(checkArrivals(log, "Knight", Side::White, [](int32_t) { return knightRally; }), 0);
				EXPECT_GT(checkArrivals(log, "Pawn", Side::Black, [](int32_t) { return knightRally; }), 0);
				EXPECT_GT(checkArrivals(log, "Knight", Side::Black, [](int32_t) { return wholeBoard; }), 0);
			}},
	};

	class GroupRules : public ::testing::Test {
	protected:
		static constexpr uint32_t seed = 11;

		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here.reset(new test::InDirectory(dir.path()));
		}

		// The match of the seed with the pieces placed: the same draws each
		// time, so a replay starts from the very position.
		std::unique_ptr<Match> setUp(Placed &placed)
		{
			std::string problem;
			std::unique_ptr<Match> match = Match::load(seed, problem);
			EXPECT_TRUE(match) << problem;
			MatchSetup setup(*match);
			placed.pawn0 = setup.placePiece(*match->typeNamed("Pawn"), Side::White, 100, 100);
			placed.pawn1 = setup.placePiece(*match->typeNamed("Pawn"), Side::White, 102, 100);
			placed.knight = setup.placePiece(*match->typeNamed("Knight"), Side::White, 104, 100);
			placed.enemy = setup.placePiece(*match->typeNamed("Pawn"), Side::Black, 300, 50);
			return match;
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
	};

	// What a replay reached, to compare with the match recorded.
	void expectSameMarks(const Match &recorded, const Match &replayed)
	{
		ASSERT_EQ(recorded.pieces().size(), replayed.pieces().size());
		for(size_t slot = 0; slot < recorded.pieces().size(); ++slot)
		{
			const Piece &a = recorded.pieces()[slot], &b = replayed.pieces()[slot];
			EXPECT_EQ(a.dead, b.dead) << "slot " << slot;
			EXPECT_EQ(a.selected, b.selected) << "slot " << slot;
			EXPECT_EQ(a.groups, b.groups) << "slot " << slot;
			EXPECT_EQ(a.destination, b.destination) << "slot " << slot;
		}
		for(Side side : {Side::White, Side::Black})
			for(const std::unique_ptr<PieceType> &type : recorded.chessSet())
			{
				EXPECT_EQ(recorded.settings(side, *type).rallies, replayed.settings(side, *type).rallies);
				EXPECT_EQ(recorded.settings(side, *type).rally, replayed.settings(side, *type).rally);
			}
	}
}

TEST_F(GroupRules, EachRuleHoldsAndReplaysToTheSameHashesAndMarks)
{
	for(const RuleCase &c : ruleCases)
	{
		SCOPED_TRACE(c.what);
		Placed placed;
		std::unique_ptr<Match> match = setUp(placed);
		ASSERT_TRUE(match);
		std::stringbuf text;
		ArrivalLog arrivals(*match);
		{
			MatchSession session(*match);
			session.seatPlayer(Side::White);
			session.record(std::make_unique<ReplayRecorder>(*match, std::make_unique<std::ostream>(&text),
				"rules", dataDigest()));
			session.listen(&arrivals);
			for(const Timed &timed : c.orders)
			{
				// The player's seat follows the side of each order.
				session.seatPlayer(timed.order.side);
				ASSERT_TRUE(session.giveAt(timed.order, timed.step));
			}
			while(match->steps() < c.steps)
				session.advance();
		}
		c.check(*match, placed, arrivals);

		// The recording holds every order, and plays back to the same
		// hashes and the same marks.
		const std::string recording = text.str();
		int hashes = 0, orders = 0;
		for(const std::string &line : test::lines(recording))
		{
			hashes += line.compare(0, 5, "hash ") == 0;
			orders += !line.empty() && line[0] >= '0' && line[0] <= '9';
		}
		// Orders that change nothing are left out.
		int given = 0;
		for(const Timed &timed : c.orders)
			given += !match->ignores(timed.order);
		EXPECT_EQ(orders, given);
		Placed again;
		std::unique_ptr<Match> replayed = setUp(again);
		ReplayReader reader(std::make_unique<std::istringstream>(recording), "rules");
		ASSERT_TRUE(reader.readHead()) << reader.problem();
		ReplayPlayer player(*replayed, reader);
		while(player.playing())
			player.advance();
		EXPECT_EQ(player.state(), ReplayPlayer::State::Finished) << player.problem();
		EXPECT_EQ(player.hashesMatched(), hashes);
		EXPECT_EQ(replayed->steps(), c.steps);
		expectSameMarks(*match, *replayed);
	}
}

// Groups are like the selection: marks of the player's, no part of the
// state the recording checks.
TEST_F(GroupRules, GroupsLeaveTheStateHashAlone)
{
	Placed placed;
	std::unique_ptr<Match> match = setUp(placed);
	ASSERT_TRUE(match);
	const uint64_t before = stateHash(*match);
	match->apply(Order::selectOwn(Side::White, everywhere));
	match->apply(Order::groupSet(Side::White, 5));
	match->apply(Order::groupSelect(Side::White, 5));
	EXPECT_EQ(match->piece(placed.knight).groups, groupBits({5}));
	EXPECT_EQ(stateHash(*match), before);
}

// A slot freed by a capture or a sale goes to a later piece, which arrives in
// no group, whatever the piece before it belonged to.
TEST_F(GroupRules, ANewcomerInAGroupMembersSlotBelongsToNoGroup)
{
	Placed placed;
	std::unique_ptr<Match> match = setUp(placed);
	ASSERT_TRUE(match);
	match->apply(Order::selectOwn(Side::White, bothPawns));
	match->apply(Order::groupSet(Side::White, 1));
	match->apply(Order::groupSet(Side::White, 9));
	ASSERT_EQ(match->piece(placed.pawn1).groups, groupBits({1, 9}));

	// Every free slot taken, the one a removal frees is the next one used.
	MatchSetup setup(*match);
	const PieceType &rook = *match->typeNamed("Rook");
	int32_t live = match->liveCount(Side::White) + match->liveCount(Side::Black);
	for(int32_t y = 0; y < Board::height && live < PiecePool::initialSlots; ++y)
		for(int32_t x = 120; x < Board::width && live < PiecePool::initialSlots; ++x)
			if(match->board().occupantAt(Board::countIndex(x, y)) == -1)
			{
				setup.placePiece(rook, Side::White, x, y);
				++live;
			}
	ASSERT_EQ(live, PiecePool::initialSlots);
	ASSERT_EQ(match->pieces().size(), static_cast<size_t>(PiecePool::initialSlots));
	setup.removePiece(placed.pawn1);
	const int32_t newcomer = setup.placePiece(rook, Side::White, 101, 101);
	ASSERT_EQ(newcomer, placed.pawn1);
	EXPECT_EQ(match->piece(newcomer).groups, 0);
	EXPECT_FALSE(match->piece(newcomer).selected);

	match->apply(Order::groupSelect(Side::White, 9));
	EXPECT_TRUE(match->piece(placed.pawn0).selected);
	EXPECT_FALSE(match->piece(newcomer).selected);
}

// velmor-sim reads the new orders as the game writes them, and replays a
// match that used them with every hash matching.
TEST_F(GroupRules, VelmorSimReplaysGroupsAndRallies)
{
	std::string problem;
	std::unique_ptr<Match> match = Match::load(7, problem);
	ASSERT_TRUE(match) << problem;
	{
		MatchSession session(*match);
		session.seatPlayer(Side::White);
		session.record(ReplayRecorder::toFile(*match, dir / "groups.velmor-replay", dataDigest()));
		const Timed orders[] = {
			{0, Order::rally(Side::White, "Queen", CellRect{150, 100, 20, 20})},
			{300, Order::selectOwn(Side::White, CellRect{200, 0, 200, 280})},
			{300, Order::groupSet(Side::White, 3)},
			{300, Order::selectOwn(Side::White, everywhere)},
			{600, Order::groupSelect(Side::White, 3)},
			{600, Order::send(Side::White, CellRect{100, 100, 10, 10})},
			{900, Order::rallyNone(Side::White, "Queen")},
		};
		for(const Timed &timed : orders)
			ASSERT_TRUE(session.giveAt(timed.order, timed.step));
		while(match->steps() < 1500)
			session.advance();
	}
	const std::string text = test::readFile(dir / "groups.velmor-replay");
	EXPECT_NE(text.find("\n300 White group_set 3\n"), std::string::npos) << text;
	EXPECT_NE(text.find("\n0 White rally Queen 150 100 20 20\n"), std::string::npos) << text;
	EXPECT_NE(text.find("\n900 White rally Queen none\n"), std::string::npos) << text;

	const test::ProgramRun run = test::runProgram(dir.path(),
		"'" + test::binaryDir() + "/tools/velmor-sim' --replay groups.velmor-replay");
	EXPECT_EQ(run.code, 0) << run.err;
	EXPECT_EQ(run.out, "replay groups.velmor-replay: 4 hashes matched, step 1500, result running\n");
}

namespace {
	// The time the screen reads for each key press, set by the test.
	sf::Time fakeNow;
	sf::Time fakeKeyTime()
	{
		return fakeNow;
	}

	class GroupKeys : public PanelGame {
	protected:
		void SetUp() override
		{
			PanelGame::SetUp();
			savedTime = keyPressTime;
			keyPressTime = &fakeKeyTime;
			fakeNow = sf::seconds(10.f);
		}

		void TearDown() override
		{
			keyPressTime = savedTime;
			PanelGame::TearDown();
		}

		void pressDigit(int digit, bool control = false, float after = 0.1f)
		{
			fakeNow += sf::seconds(after);
			sf::Event event = keyPress(static_cast<sf::Keyboard::Key>(sf::Keyboard::Num0 + digit));
			event.key.control = control;
			send(event);
		}

		void drag(sf::Mouse::Button button, int x0, int y0, int x1, int y1)
		{
			send(mouseMove(x0, y0));
			send(mousePress(button, x0, y0));
			send(mouseMove(x1, y1));
			send(mouseRelease(button, x1, y1));
		}

		KeyTimeReader savedTime = nullptr;
	};
}

TEST(ControlGroupKeysTest, TheDigitsAreTheGroupsAndASecondPressWithinHalfASecondIsAgain)
{
	EXPECT_EQ(ControlGroupKeys::groupOf(sf::Keyboard::Num1), 1);
	EXPECT_EQ(ControlGroupKeys::groupOf(sf::Keyboard::Num9), 9);
	EXPECT_EQ(ControlGroupKeys::groupOf(sf::Keyboard::Numpad4), 4);
	EXPECT_EQ(ControlGroupKeys::groupOf(sf::Keyboard::Num0), 0);
	EXPECT_EQ(ControlGroupKeys::groupOf(sf::Keyboard::Numpad0), 0);
	EXPECT_EQ(ControlGroupKeys::groupOf(sf::Keyboard::Home), 0);

	const struct {
		int32_t group;
		float at;
		bool again;
	} presses[] = {
		{1, 1.f, false},
		{1, 1.5f, true},
		// A third press starts anew.
		{1, 1.6f, false},
		{1, 2.2f, false},
		{2, 2.3f, false},
		{1, 2.4f, false},
		{1, 2.9f, true},
	};
	ControlGroupKeys keys;
	for(const auto &press : presses)
		EXPECT_EQ(keys.pressAgain(press.group, sf::seconds(press.at)), press.again) << "at " << press.at;
}

TEST_F(GroupKeys, ControlAndADigitMakeTheGroupADigitSelectsItAndTwiceBringsTheViewThere)
{
	build();
	const int32_t near = place("Rook", Side::White, 300, 200);
	const int32_t far = place("Rook", Side::White, 310, 210);
	const int32_t enemy = place("Rook", Side::Black, 320, 220);
	piece(near).selected = true;
	piece(far).selected = true;
	piece(enemy).selected = true;
	pressDigit(4, true);
	EXPECT_EQ(match->piece(near).groups, groupBits({4}));
	EXPECT_EQ(match->piece(enemy).groups, 0);

	// The selection changes; the group stays, and its key brings it back,
	// leaving the enemy's marks.
	screen->runCommand("select_all");
	EXPECT_TRUE(match->piece(match->kingSlot(Side::White)).selected);
	pressDigit(4, false, 1.f);
	EXPECT_TRUE(match->piece(near).selected);
	EXPECT_TRUE(match->piece(far).selected);
	EXPECT_FALSE(match->piece(match->kingSlot(Side::White)).selected);

	// Zoomed in at the top-left corner, the group is out of sight; a second
	// press within half a second brings its middle to the board area's.
	send(mouseWheel(5, 0, 0));
	const sf::Vector2f before = screen->view().position();
	pressDigit(4, false, 0.6f);
	EXPECT_EQ(screen->view().position(), before);
	pressDigit(4, false, 0.5f);
	const sf::Vector2f middle = screen->view().cellAt(400.f, 280.f);
	EXPECT_FLOAT_EQ(middle.x, 305.5f);
	EXPECT_FLOAT_EQ(middle.y, 205.5f);

	// An empty group moves nothing, nor does a key of another group.
	screen->runCommand("select_all");
	const sf::Vector2f centred = screen->view().position();
	pressDigit(7);
	pressDigit(7);
	EXPECT_EQ(screen->view().position(), centred);
	EXPECT_FALSE(match->piece(near).selected);
}

TEST_F(GroupKeys, TheOtherSideKeepsItsOwnGroups)
{
	build();
	const int32_t white = place("Rook", Side::White, 300, 200);
	const int32_t black = place("Rook", Side::Black, 100, 50);
	piece(white).selected = true;
	pressDigit(1, true);
	playAs(Side::Black);
	piece(black).selected = true;
	pressDigit(1, true);
	EXPECT_EQ(match->piece(white).groups, groupBits({1}));
	EXPECT_EQ(match->piece(black).groups, groupBits({1}));
	screen->runCommand("select_all");
	piece(white).selected = false;
	pressDigit(1, false, 1.f);
	EXPECT_TRUE(match->piece(black).selected);
	EXPECT_FALSE(match->piece(white).selected);
}

namespace {
	class RallyDrag : public PanelGame {
	protected:
		void SetUp() override
		{
			PanelGame::SetUp();
			build();
			send(keyPress(sf::Keyboard::Slash));
		}

		// A right drag between two window points, Shift held or not.
		void rightDrag(int x0, int y0, int x1, int y1, bool shift)
		{
			heldKey = shift ? sf::Keyboard::LShift : sf::Keyboard::Unknown;
			send(mouseMove(x0, y0));
			send(mousePress(sf::Mouse::Right, x0, y0));
			send(mouseMove(x1, y1));
			send(mouseRelease(sf::Mouse::Right, x1, y1));
			heldKey = sf::Keyboard::Unknown;
		}

		const TypeSettings &rallyOf(Side side, const std::string &typeName)
		{
			return match->settings(side, type(typeName));
		}
	};
}

TEST_F(RallyDrag, AShiftRightDragSetsTheRallyOfEverySelectedTypeAndAShiftClickClearsIt)
{
	const int32_t rook = place("Rook", Side::White, 10, 10);
	const int32_t pawn = place("Pawn", Side::White, 12, 10);
	const int32_t enemy = place("Rook", Side::Black, 14, 10);
	for(int32_t slot : {rook, pawn, enemy})
		piece(slot).selected = true;

	// Unzoomed, two pixels a cell: cells 50 to 59 across, 40 to 49 down.
	const CellRect cells{50, 40, 10, 10};
	rightDrag(100, 80, 118, 98, true);
	EXPECT_TRUE(rallyOf(Side::White, "Rook").rallies);
	EXPECT_EQ(rallyOf(Side::White, "Rook").rally, cells);
	EXPECT_TRUE(rallyOf(Side::White, "Pawn").rallies);
	EXPECT_EQ(rallyOf(Side::White, "Pawn").rally, cells);
	EXPECT_FALSE(rallyOf(Side::White, "Knight").rallies);
	EXPECT_FALSE(rallyOf(Side::Black, "Rook").rallies);
	// The pieces on the board are not sent anywhere.
	EXPECT_EQ(match->piece(rook).destination, wholeBoard);

	// Without Shift the same drag sends them, and leaves the rallies.
	const CellRect elsewhere{100, 100, 5, 5};
	rightDrag(200, 200, 208, 208, false);
	EXPECT_EQ(match->piece(rook).destination, elsewhere);
	EXPECT_EQ(rallyOf(Side::White, "Rook").rally, cells);

	// Shift and a click on one cell clears the rally of the types selected.
	piece(pawn).selected = false;
	rightDrag(300, 300, 300, 300, true);
	EXPECT_FALSE(rallyOf(Side::White, "Rook").rallies);
	EXPECT_TRUE(rallyOf(Side::White, "Pawn").rallies);
	// Nothing selected, nothing changes.
	piece(rook).selected = false;
	rightDrag(300, 300, 300, 300, true);
	EXPECT_TRUE(rallyOf(Side::White, "Pawn").rallies);
}

TEST_F(RallyDrag, TheDragShowsInTheRallysColourWhileShiftIsHeld)
{
	send(keyPress(sf::Keyboard::Space));
	send(mouseMove(100, 80));
	send(mousePress(sf::Mouse::Right, 100, 80));
	send(mouseMove(140, 120));
	screen->update();
	EXPECT_EQ(screen->dragRectangle().getOutlineColor(), sf::Color::Red);
	heldKey = sf::Keyboard::RShift;
	screen->update();
	EXPECT_EQ(screen->dragRectangle().getOutlineColor(), BoardMarks::rallyColour);
	heldKey = sf::Keyboard::Unknown;
}

// The overview outlines each rally rectangle once, just outside where a
// destination's frame would be, on the board and on the map, in blue; the
// other side's rallies are not shown.
TEST_F(RallyDrag, TheOverviewShowsTheRallyRectanglesInTheirOwnColour)
{
	const int32_t rook = place("Rook", Side::White, 10, 10);
	const int32_t pawn = place("Pawn", Side::White, 12, 10);
	piece(rook).selected = true;
	piece(pawn).selected = true;
	rightDrag(100, 80, 118, 98, true);
	const int32_t enemy = place("Rook", Side::Black, 14, 10);
	piece(enemy).selected = true;
	playAs(Side::Black);
	rightDrag(400, 400, 420, 420, true);
	playAs(Side::White);

	const sf::Color blue = BoardMarks::rallyColour;
	sf::Image image = frame();
	EXPECT_EQ(countPixels(image, ScreenLayout::boardArea(), blue), 0);
	send(keyPress(sf::Keyboard::M));
	image = frame();
	// Cells 50 to 59 are pixels 100 to 119 across (40 to 49, 80 to 99 down):
	// the frame two pixels wide from pixel 97 to 98 and 121 to 122, round
	// the destination's frame.
	EXPECT_EQ(countPixels(image, ScreenLayout::boardArea(), blue), 26 * 26 - 22 * 22);
	EXPECT_EQ(image.getPixel(97, 90), blue);
	EXPECT_EQ(image.getPixel(98, 90), blue);
	EXPECT_NE(image.getPixel(99, 90), blue);
	EXPECT_EQ(image.getPixel(122, 90), blue);
	EXPECT_EQ(image.getPixel(110, 77), blue);
	// On the map a pixel wide, a pixel outside a destination's: map pixels
	// 24 to 30 across and 19 to 25 down framed.
	EXPECT_EQ(countPixels(image, OverviewMap::card, blue), 9 * 9 - 7 * 7);
	EXPECT_EQ(image.getPixel(OverviewMap::left + 23, OverviewMap::top + 22), blue);
}
