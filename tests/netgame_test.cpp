// Two games on one machine play one match over loopback, each as its window
// would: the host waits with its notice over the board, the joiner takes the
// host's match and the other side, Space pauses and resumes both, Tab
// switches no side, and a game that closes is told on the other side; and
// the command line of a network match.

#include "support/Events.h"
#include "support/SharedContext.h"
#include "support/TestSupport.h"
#include "support/UdpRelay.h"

#include "app/Game.h"
#include "app/GameOptions.h"
#include "app/NetworkPlay.h"
#include "app/WatchPlay.h"
#include "app/SaveKeys.h"
#include "foundation/GameFolders.h"
#include "foundation/ResourcePaths.h"
#include "match/Match.h"
#include "match/MatchSetup.h"
#include "match/MatchStats.h"
#include "match/StateHash.h"
#include "net/NetAddress.h"
#include "net/NetProtocol.h"
#include "net/NetWatch.h"
#include "screen/panel/ControlPanel.h"
#include "screen/KeyState.h"
#include "screen/MatchScreen.h"
#include "screen/ScreenLayout.h"
#include "screen/overview/MatchNotes.h"
#include "screen/overview/OverviewMap.h"
#include "screen/SharedMatch.h"
#include "session/MatchSession.h"
#include "session/SaveFile.h"
#include "session/SessionLink.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
	using test::until;
	bool noKeys(sf::Keyboard::Key)
	{
		return false;
	}

	// The local time the saves are named by.
	std::time_t savedAt()
	{
		return 1765000000;
	}


	class NetGameTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here.reset(new test::InDirectory(dir.path()));
			keyIsPressed = &noKeys;
		}
		void TearDown() override
		{
			keyIsPressed = &sf::Keyboard::isKeyPressed;
		}

		// The host waits on loopback, the joiner joins it; both frames run in
		// turn until both play.
		void start(Side hostSide = Side::White)
		{
			const NetAddress local = startHost(hostSide);
			joiner.reset(new Game(99));
			joiner->join(local, nullptr);
		}

		// The host alone, waiting on loopback on a port the system picks:
		// where a player joins it.
		NetAddress startHost(Side hostSide = Side::White)
		{
			host.reset(new Game(4321));
			NetAddress local;
			local.host = "127.0.0.1";
			local.port = 0;
			host->host(local, hostSide, nullptr);
			local.port = host->network()->match().port();
			return local;
		}

		void frames()
		{
			host->update();
			joiner->update();
		}

		std::string message(const Game &game) const
		{
			return game.screen()->panel().messageText().getString().toAnsiString();
		}

		std::string notice(const Game &game) const
		{
			return game.screen()->panel().noticeText().getString().toAnsiString();
		}

		// The game's window as its screen draws it.
		sf::Image frameOf(Game &game)
		{
			sf::RenderTexture target;
			EXPECT_TRUE(target.create(ScreenLayout::windowWidth, ScreenLayout::windowHeight));
			target.clear(sf::Color::Black);
			game.screen()->prepareFrame();
			target.draw(*game.screen());
			target.display();
			return target.getTexture().copyToImage();
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		test::LogCapture log;
		std::unique_ptr<Game> host;
		std::unique_ptr<Game> joiner;
	};
}

TEST_F(NetGameTest, TwoGamesPlayOneMatchAndPauseTogether)
{
	start();
	const uint16_t port = host->network()->match().port();
	host->update();
	EXPECT_EQ(notice(*host), "Waiting for a player on port " + std::to_string(port));
	EXPECT_FALSE(host->screen()->helpShown());
	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->match()->steps() > 30 && joiner->match()->steps() > 30;
	}));
	EXPECT_EQ(joiner->match()->seed(), 4321u);
	EXPECT_EQ(host->screen()->controlledSide(), Side::White);
	EXPECT_EQ(joiner->screen()->controlledSide(), Side::Black);
	EXPECT_EQ(notice(*host), "");

	// Tab switches no side: a notice says so.
	host->screen()->handleEvent(test::keyPress(sf::Keyboard::Tab));
	EXPECT_EQ(host->screen()->controlledSide(), Side::White);
	frames();
	EXPECT_EQ(notice(*host), "Each player keeps a side in a network match");

	// Space in the host pauses both at one step, and again resumes both.
	host->screen()->handleEvent(test::keyPress(sf::Keyboard::Space));
	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->screen()->paused() && joiner->screen()->paused();
	})) << host->match()->steps() << " " << joiner->match()->steps() << " " << notice(*joiner);
	const int32_t pausedAt = host->match()->steps();
	EXPECT_EQ(joiner->match()->steps(), pausedAt);
	EXPECT_EQ(stateHash(*host->match()), stateHash(*joiner->match()));
	host->screen()->handleEvent(test::keyPress(sf::Keyboard::Space));
	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->match()->steps() > pausedAt + 30 && joiner->match()->steps() > pausedAt + 30;
	})) << host->match()->steps() << " " << joiner->match()->steps() << " " << notice(*joiner);
	EXPECT_FALSE(host->screen()->paused());

	// The joiner closes: the host stands, and says so.
	joiner.reset();
	ASSERT_TRUE(until(5, [&] {
		host->update();
		return notice(*host) == "The other player left";
	}));
	const int32_t leftAt = host->match()->steps();
	for(int i = 0; i < 20; ++i)
		host->update();
	EXPECT_EQ(host->match()->steps(), leftAt);
	EXPECT_NE(log.entries().find("INFO:    The other player left at step"), std::string::npos) << log.entries();
}

// The other player left: the match stands, F5 saves it (F2 and F9, which do
// nothing while the match is both players', do as ever now), and the save
// goes on as --load FILE --opponent LEVEL does: a commander of that strength
// holds the side the other player held, and plays it.
TEST_F(NetGameTest, AMatchTheOtherPlayerLeftIsSavedAndGoesOnAgainstACommander)
{
	start();
	SaveKeys keys(GameOptions(), nullptr, &savedAt);
	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->match()->steps() > 60 && joiner->match()->steps() > 60;
	}));
	// While both play, F9 is refused.
	ASSERT_TRUE(keys.handleKey(sf::Keyboard::F9, host));
	EXPECT_EQ(message(*host), "F2 and F9 do nothing in a network match");

	joiner.reset();
	ASSERT_TRUE(until(5, [&] {
		host->update();
		return host->network()->match().state() == NetMatch::State::Left;
	}));
	EXPECT_FALSE(host->network()->live());
	const int32_t leftAt = host->match()->steps();
	const uint64_t hash = stateHash(*host->match());
	ASSERT_TRUE(keys.handleKey(sf::Keyboard::F5, host));
	const std::string path = SaveKeys::newestSave(GameFolders::forThisRun().saves());
	ASSERT_FALSE(path.empty());
	// The file's name over the board; its whole path in the log.
	EXPECT_EQ(message(*host), "Saved to " + path.substr(path.rfind('/') + 1));

	// The save holds nobody on the side the other machine held.
	LoadedSave loaded = loadSave(path, ResourcePaths::resourcesDir);
	ASSERT_TRUE(loaded.session) << loaded.problem;
	EXPECT_EQ(loaded.match->steps(), leftAt);
	EXPECT_EQ(stateHash(*loaded.match), hash);
	EXPECT_EQ(loaded.session->seat(Side::Black), MatchSession::Seat::Nobody);
	std::unique_ptr<Game> next(new Game(std::move(loaded)));
	next->opponent(Strength::Hard);
	EXPECT_EQ(next->session()->seat(Side::White), MatchSession::Seat::Player);
	EXPECT_EQ(next->session()->seat(Side::Black), MatchSession::Seat::Commander);
	ASSERT_TRUE(next->session()->commander(Side::Black));
	EXPECT_EQ(next->session()->commander(Side::Black)->strength(), Strength::Hard);
	// The help picture stays closed as the network match had it, and the
	// commander plays Black on.
	EXPECT_FALSE(next->screen()->helpShown());
	auto blackOrders = [&next, leftAt] {
		const std::vector<ReplayRecord> &history = next->session()->history();
		return std::count_if(history.begin(), history.end(), [leftAt](const ReplayRecord &record) {
			return record.kind == ReplayRecord::Kind::Order && record.order.side == Side::Black && record.step > leftAt;
		});
	};
	ASSERT_TRUE(until(20, [&] {
		next->update();
		return blackOrders() > 0;
	})) << next->match()->steps();
	EXPECT_GT(next->match()->steps(), leftAt);

	// F9 now loads the newest save in place of the match that was shared.
	ASSERT_TRUE(keys.handleKey(sf::Keyboard::F9, host));
	ASSERT_TRUE(host);
	EXPECT_FALSE(host->network());
	EXPECT_EQ(host->match()->steps(), leftAt);
}

// A saved match hosted in the window (--load FILE --host): the host goes on
// on the side the save's player commanded, the joiner's window takes the
// save it is sent and the other side, and both play on from the save's step
// as one match.
TEST_F(NetGameTest, ASavedMatchHostedGoesOnInBothWindows)
{
	{
		std::string problem;
		MatchSession played(Match::load(777, problem));
		played.seatPlayer(Side::Black);
		played.seatOpponent(Strength::Normal);
		while(played.match().steps() < 240)
			played.advance();
		ASSERT_TRUE(writeSave(played, "black.velmor-save"));
	}
	host.reset(new Game(loadSave("black.velmor-save", ResourcePaths::resourcesDir)));
	ASSERT_TRUE(host->screen()) << host->problem();
	NetAddress local;
	local.host = "127.0.0.1";
	local.port = 0;
	host->host(local, host->session()->playerSide(), nullptr);
	local.port = host->network()->match().port();
	joiner.reset(new Game(99));
	joiner->join(local, nullptr);
	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->match()->steps() > 300 && joiner->match()->steps() > 300;
	})) << host->match()->steps() << " " << joiner->match()->steps() << " " << notice(*joiner);
	EXPECT_EQ(joiner->match()->seed(), 777u);
	EXPECT_EQ(host->screen()->controlledSide(), Side::Black);
	EXPECT_EQ(joiner->screen()->controlledSide(), Side::White);
	// The opponent is gone: the other side is the other player's.
	EXPECT_FALSE(host->session()->hasOpponent());
	EXPECT_EQ(host->session()->seat(Side::White), MatchSession::Seat::Remote);
	EXPECT_EQ(joiner->session()->seat(Side::Black), MatchSession::Seat::Remote);
	EXPECT_EQ(joiner->session()->seat(Side::White), MatchSession::Seat::Player);

	host->screen()->handleEvent(test::keyPress(sf::Keyboard::Space));
	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->screen()->paused() && joiner->screen()->paused();
	}));
	EXPECT_EQ(joiner->match()->steps(), host->match()->steps());
	EXPECT_EQ(stateHash(*host->match()), stateHash(*joiner->match()));
	EXPECT_EQ(joiner->session()->history().size(), host->session()->history().size());
	EXPECT_NE(log.entries().find("the match of seed 777 goes on from step 240, this side plays White"),
		std::string::npos) << log.entries();
}

// A joiner's game that closes and starts again: the host's window says the
// other player left and holds the match still, the new joiner's window is
// sent the match as it stands and takes Black again, and both go on from
// there as one match.
TEST_F(NetGameTest, AJoinerThatClosesAndJoinsAgainGoesOnWithTheMatch)
{
	start();
	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->match()->steps() > 90 && joiner->match()->steps() > 90;
	}));
	joiner.reset();
	ASSERT_TRUE(until(5, [&] {
		host->update();
		return host->network()->match().awaitingRejoin();
	}));
	EXPECT_EQ(notice(*host), "The other player left");
	// Under it, the wait counting down and how the player joins again.
	EXPECT_EQ(message(*host), "Waiting 2:00 more for the player of Black to join again\nwith --join and this "
		"machine's address, port " + std::to_string(host->network()->match().port()));
	const int32_t stoodAt = host->match()->steps();

	NetAddress local;
	local.host = "127.0.0.1";
	local.port = host->network()->match().port();
	joiner.reset(new Game(5));
	joiner->join(local, nullptr);
	// The host says the player is back.
	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->network()->match().playing();
	}));
	EXPECT_EQ(message(*host), "The player of Black joined again: the match goes on from step "
		+ std::to_string(stoodAt));
	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->match()->steps() > stoodAt + 60 && joiner->match()->steps() > stoodAt + 60;
	})) << notice(*host) << " / " << notice(*joiner);
	EXPECT_EQ(joiner->match()->seed(), 4321u);
	EXPECT_EQ(joiner->screen()->controlledSide(), Side::Black);
	EXPECT_EQ(notice(*host), "");
	EXPECT_TRUE(host->network()->live());

	host->screen()->handleEvent(test::keyPress(sf::Keyboard::Space));
	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->screen()->paused() && joiner->screen()->paused();
	}));
	EXPECT_EQ(joiner->match()->steps(), host->match()->steps());
	EXPECT_EQ(stateHash(*host->match()), stateHash(*joiner->match()));
	EXPECT_NE(log.entries().find("INFO:    The player of Black joined again: the match goes on from step "
		+ std::to_string(stoodAt)), std::string::npos) << log.entries();
	// The host's save brought the graphs' record: the joiner's graphs hold
	// the match from step 0, sample for sample as the host's.
	const std::vector<StatsSample> &hosts = host->stats()->samples();
	const std::vector<StatsSample> &joiners = joiner->stats()->samples();
	ASSERT_GE(hosts.size(), 2u);
	ASSERT_GE(joiners.size(), 2u);
	for(size_t k = 0; k < 2; ++k)
	{
		EXPECT_EQ(joiners[k].step, hosts[k].step);
		EXPECT_EQ(joiners[k].of(Side::White).live(), hosts[k].of(Side::White).live());
		EXPECT_EQ(joiners[k].of(Side::Black).cells, hosts[k].of(Side::Black).cells);
	}
	EXPECT_EQ(joiners.front().step, 0);
}

// Both players make control groups, select them and set and clear rallies,
// the joiner through a slow and lossy link, while a third game watches:
// every such order reaches the other machines, so that the two players'
// matches stand alike at the same step and the watcher agrees with the
// host's hashes, and nobody is disconnected for an order it gave.
TEST_F(NetGameTest, ControlGroupsAndRalliesReachTheOtherPlayerAndTheWatchers)
{
	const NetAddress local = startHost();
	test::UdpRelay::Faults faults;
	faults.delayMilliseconds = 20;
	faults.jitterMilliseconds = 10;
	faults.loss = 0.03;
	faults.seed = 34;
	test::UdpRelay relay(local.port, faults);
	NetAddress throughRelay = local;
	throughRelay.port = relay.port();
	joiner.reset(new Game(99));
	joiner->join(throughRelay, nullptr);
	std::unique_ptr<Game> watcher(new Game(7));
	watcher->watchMatch(local);
	auto allFrames = [&] {
		frames();
		watcher->update();
	};
	ASSERT_TRUE(until(20, [&] {
		allFrames();
		return host->match()->steps() > 60 && joiner->match()->steps() > 60;
	})) << notice(*host) << " / " << notice(*joiner);

	// Each side groups its own half of the board as group 3, sends a rally
	// of every type it has selected, selects the group again by its key and
	// clears one rally.
	const CellRect whiteHalf{200, 0, 200, 280}, blackHalf{0, 0, 200, 280};
	for(Game *game : {host.get(), joiner.get()})
	{
		const bool white = game->screen()->controlledSide() == Side::White;
		const Side side = white ? Side::White : Side::Black;
		EXPECT_EQ(game->screen()->give(Order::selectOwn(side, white ? whiteHalf : blackHalf)), 0);
		sf::Event group = test::keyPress(sf::Keyboard::Num3);
		group.key.control = true;
		game->screen()->handleEvent(group);
		EXPECT_EQ(game->screen()->give(Order::rally(side, "Pawn", CellRect{190, 130, 20, 20})), 0);
		EXPECT_EQ(game->screen()->give(Order::rally(side, "Knight", CellRect{100, 100, 10, 10})), 0);
		EXPECT_EQ(game->screen()->give(Order::selectOwn(side, CellRect{0, 0, 0, 0})), 0);
		game->screen()->handleEvent(test::keyPress(sf::Keyboard::Num3));
		EXPECT_EQ(game->screen()->give(Order::send(side, CellRect{195, 135, 10, 10})), 0);
		EXPECT_EQ(game->screen()->give(Order::rallyNone(side, "Knight")), 0);
	}
	const int32_t givenAt = host->match()->steps();
	ASSERT_TRUE(until(30, [&] {
		allFrames();
		return host->match()->steps() > givenAt + 300 && joiner->match()->steps() > givenAt + 300
			&& watcher->watching()->watch().hashesAgreed() >= (givenAt + 240) / NetProtocol::hashInterval;
	})) << notice(*host) << " / " << notice(*joiner) << " / " << notice(*watcher);

	host->screen()->handleEvent(test::keyPress(sf::Keyboard::Space));
	ASSERT_TRUE(until(20, [&] {
		allFrames();
		return host->screen()->paused() && joiner->screen()->paused();
	})) << notice(*host) << " / " << notice(*joiner);
	ASSERT_EQ(joiner->match()->steps(), host->match()->steps());
	EXPECT_TRUE(joiner->match()->state() == host->match()->state());
	EXPECT_EQ(stateHash(*joiner->match()), stateHash(*host->match()));
	// The groups and rallies themselves are alike on both machines.
	int32_t grouped = 0;
	for(const Piece &piece : host->match()->pieces())
		grouped += !piece.dead && (piece.groups & (1u << 3)) != 0;
	EXPECT_GT(grouped, 0);
	EXPECT_EQ(watcher->watching()->watch().state(), NetWatch::State::Watching) << notice(*watcher);
	EXPECT_TRUE(host->network()->live());
	EXPECT_EQ(log.entries().find("Disconnected"), std::string::npos) << log.entries();
	EXPECT_EQ(log.entries().find("unknown kind"), std::string::npos) << log.entries();
}

// Every window shows the match it shows: the joiner and the watcher keep the
// overview as the player had it when they started (the settings' choice),
// the joiner says "PAUSED" when the host pauses, and at the end the player
// who lost on the joiner reads "Defeat" and the match's length, as the
// winner reads "Victory" and the same length on the host.
TEST_F(NetGameTest, EveryWindowShowsTheStateOfTheMatch)
{
	start();
	host->screen()->showOverview(true);
	joiner->screen()->showOverview(true);
	NetAddress local;
	local.host = "127.0.0.1";
	local.port = host->network()->match().port();
	std::unique_ptr<Game> watcher(new Game(7));
	watcher->watchMatch(local);
	watcher->screen()->showOverview(true);
	ASSERT_TRUE(until(10, [&] {
		frames();
		watcher->update();
		return host->match()->steps() > 30 && joiner->match()->steps() > 30 && watcher->match()->steps() > 0;
	}));
	// Both windows took the host's match in place of their own.
	ASSERT_EQ(joiner->match()->seed(), 4321u);
	ASSERT_EQ(watcher->match()->seed(), 4321u);
	EXPECT_TRUE(joiner->screen()->overview().shown());
	EXPECT_TRUE(watcher->screen()->overview().shown());

	host->screen()->handleEvent(test::keyPress(sf::Keyboard::Space));
	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->screen()->paused() && joiner->screen()->paused();
	}));
	frameOf(*joiner);
	EXPECT_EQ(joiner->screen()->overview().matchNotes().pausedText().getString(), "PAUSED");

	// Both stand at one step: Black's king falls in both matches alike, and
	// the next step ends the match for White, the host.
	ASSERT_EQ(host->match()->steps(), joiner->match()->steps());
	for(Match *match : {host->match(), joiner->match()})
		MatchSetup(*match).removePiece(match->kingSlot(Side::Black));
	host->screen()->handleEvent(test::keyPress(sf::Keyboard::Space));
	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->match()->over() && joiner->match()->over();
	}));
	EXPECT_EQ(joiner->match()->result(), MatchResult::WhiteWins);
	frameOf(*host);
	frameOf(*joiner);
	const MatchNotes &won = host->screen()->overview().matchNotes();
	const MatchNotes &lost = joiner->screen()->overview().matchNotes();
	EXPECT_EQ(won.wordText().getString(), "Victory");
	EXPECT_EQ(lost.wordText().getString(), "Defeat");
	EXPECT_EQ(lost.lengthLine().getString(), MatchNotes::lengthText(joiner->screen()->playingTime(),
		joiner->match()->steps()));
	EXPECT_EQ(lost.lengthLine().getString(), won.lengthLine().getString());
}

// What the windows say while they wait: the host's panel counts the pieces
// on the board, and a joiner not yet in the host's match names the host it
// joins (over the emblem and on the map's card) instead of a side; once in,
// it names the side it commands.
TEST_F(NetGameTest, WaitingWindowsSayWhereTheyStand)
{
	const NetAddress local = startHost();
	host->update();
	const ControlPanel &panel = host->screen()->panel();
	EXPECT_EQ(host->match()->steps(), 0);
	const int32_t white = MatchScreen::livePieces(*host->match(), Side::White);
	const int32_t black = MatchScreen::livePieces(*host->match(), Side::Black);
	EXPECT_GT(white, 0);
	EXPECT_GT(black, 0);
	EXPECT_EQ(panel.countText(Side::White).getString(), "White pieces: " + std::to_string(white));
	EXPECT_EQ(panel.countText(Side::Black).getString(), "Black pieces: " + std::to_string(black));

	joiner.reset(new Game(99));
	joiner->join(local, nullptr);
	joiner->screen()->showOverview(true);
	frameOf(*joiner);
	const std::string address = "127.0.0.1:" + std::to_string(local.port);
	EXPECT_TRUE(joiner->screen()->watcherBadge().laidOut());
	EXPECT_EQ(joiner->screen()->watcherBadge().sideText().getString(), address);
	EXPECT_EQ(joiner->screen()->overview().map().caption(), "Joining " + address);
	// Its card stands over the emblem, which says "You command WHITE".
	const sf::IntRect emblem = ScreenLayout::emblemCard();
	joiner->screen()->showOverview(false);
	EXPECT_EQ(frameOf(*joiner).getPixel(static_cast<unsigned>(emblem.left + 6), static_cast<unsigned>(emblem.top + 6)),
		OverviewMap::cardFill);
	joiner->screen()->showOverview(true);

	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->match()->steps() > 30 && joiner->match()->steps() > 30;
	}));
	frameOf(*joiner);
	EXPECT_FALSE(joiner->screen()->watcherBadge().laidOut());
	EXPECT_EQ(joiner->screen()->overview().map().caption(), "You command BLACK");
	// The counts go on from the steps.
	EXPECT_EQ(panel.countText(Side::White).getString(),
		"White pieces: " + std::to_string(host->match()->counted(Side::White)));
}

// The game's command line for a network match: the host's port may be left
// out, its side is its own to choose, and what belongs to a match alone (an
// opponent, a replay, the joiner's seed) is refused with the reason. Only
// the command line is read: no port is opened.
// A third game watches the two players' match: it shows the host's match a
// moment behind, Tab shows the other side, its orders do nothing, and one
// that fell behind catches up at up to 8 steps a frame.
TEST_F(NetGameTest, AThirdGameWatchesTheMatch)
{
	start();
	NetAddress local;
	local.host = "127.0.0.1";
	local.port = host->network()->match().port();
	std::unique_ptr<Game> watcher(new Game(7));
	watcher->watchMatch(local);
	ASSERT_TRUE(watcher->watching());
	ASSERT_TRUE(until(10, [&] {
		frames();
		watcher->update();
		return watcher->watching()->watch().watching() && watcher->match()->steps() > 30;
	})) << notice(*watcher);
	EXPECT_EQ(watcher->match()->seed(), 4321u);
	EXPECT_EQ(notice(*watcher), "Watching 127.0.0.1:" + std::to_string(local.port));
	EXPECT_EQ(watcher->session()->seat(Side::White), MatchSession::Seat::Remote);
	EXPECT_EQ(watcher->session()->seat(Side::Black), MatchSession::Seat::Remote);

	// Over the emblem, which says whose side the player commands, the
	// watcher's card; the players' emblems stay as they are.
	const sf::IntRect emblem = ScreenLayout::emblemCard();
	const sf::Vector2u blank(static_cast<unsigned>(emblem.left + 6), static_cast<unsigned>(emblem.top + 6));
	EXPECT_EQ(frameOf(*watcher).getPixel(blank.x, blank.y), OverviewMap::cardFill);
	EXPECT_NE(frameOf(*host).getPixel(blank.x, blank.y), OverviewMap::cardFill);
	EXPECT_FALSE(host->screen()->watcherBadge().laidOut());

	// The panel's legend of the board's tints says "Your side" and "The
	// enemy": the watcher's card over it names the sides, the one shown in
	// green first. It covers every painted letter of the legend.
	const Side shown = watcher->screen()->controlledSide();
	const std::string shownName = shown == Side::White ? "WHITE" : "BLACK";
	const std::string otherName = shown == Side::White ? "BLACK" : "WHITE";
	EXPECT_EQ(watcher->screen()->watcherBadge().ownTintText().getString(), shownName + " covers the cell");
	EXPECT_EQ(watcher->screen()->watcherBadge().otherTintText().getString(), otherName + " covers the cell");
	{
		const sf::Image played = frameOf(*host);
		const sf::Image watched = frameOf(*watcher);
		const sf::IntRect tints = ScreenLayout::tintWords();
		const sf::Color plain = played.getPixel(static_cast<unsigned>(tints.left + tints.width + 2),
			static_cast<unsigned>(tints.top + tints.height + 2));
		int letters = 0;
		for(unsigned y = static_cast<unsigned>(tints.top - 6); y < ScreenLayout::windowHeight; ++y)
			for(unsigned x = static_cast<unsigned>(tints.left - 2); x < static_cast<unsigned>(tints.left + tints.width + 4); ++x)
				if(played.getPixel(x, y) != plain)
				{
					++letters;
					EXPECT_TRUE(tints.contains(static_cast<int>(x), static_cast<int>(y))) << x << ", " << y;
				}
		EXPECT_GT(letters, 100);
		EXPECT_EQ(watched.getPixel(static_cast<unsigned>(tints.left + 1), static_cast<unsigned>(tints.top + 1)),
			OverviewMap::cardFill);
	}
	for(const sf::Text *tint : {&watcher->screen()->watcherBadge().ownTintText(),
		&watcher->screen()->watcherBadge().otherTintText()})
	{
		const sf::FloatRect box = tint->getGlobalBounds();
		const sf::FloatRect area(ScreenLayout::tintWords());
		EXPECT_TRUE(area.contains(box.left, box.top) && area.contains(box.left + box.width, box.top + box.height));
	}

	// Tab shows the other side, and back; the card names the side shown.
	EXPECT_EQ(watcher->screen()->watcherBadge().sideText().getString(), shown == Side::White ? "WHITE" : "BLACK");
	watcher->screen()->handleEvent(test::keyPress(sf::Keyboard::Tab));
	EXPECT_EQ(watcher->screen()->controlledSide(), otherSide(shown));
	EXPECT_EQ(watcher->screen()->watcherBadge().sideText().getString(), shown == Side::White ? "BLACK" : "WHITE");
	watcher->screen()->handleEvent(test::keyPress(sf::Keyboard::Tab));
	EXPECT_EQ(watcher->screen()->controlledSide(), shown);
	// The overview's card, over the emblem, names it the same way.
	watcher->screen()->showOverview(true);
	frameOf(*watcher);
	EXPECT_EQ(watcher->screen()->overview().map().caption(), std::string("You watch ")
		+ (shown == Side::White ? "WHITE" : "BLACK"));
	host->screen()->showOverview(true);
	frameOf(*host);
	EXPECT_EQ(host->screen()->overview().map().caption(), "You command WHITE");
	watcher->screen()->showOverview(false);
	host->screen()->showOverview(false);
	// Orders of either side go nowhere.
	for(Side side : {Side::White, Side::Black})
	{
		EXPECT_EQ(watcher->screen()->give(Order::select(side, CellRect{0, 0, 400, 280})), 0);
		EXPECT_EQ(watcher->session()->ordersWaiting(), 0u);
	}

	// Left alone for a second and a half of the players' time, it catches
	// up at most 8 steps a frame, more than one.
	const int32_t from = host->match()->steps();
	ASSERT_TRUE(until(10, [&] {
		frames();
		return host->match()->steps() > from + 90;
	}));
	int32_t most = 0;
	ASSERT_TRUE(until(10, [&] {
		const int32_t before = watcher->match()->steps();
		watcher->update();
		most = std::max(most, watcher->match()->steps() - before);
		frames();
		return host->match()->steps() - watcher->match()->steps() < 60;
	}));
	EXPECT_EQ(most, 8);
	// Hash for hash the players' match.
	ASSERT_TRUE(until(10, [&] {
		frames();
		watcher->update();
		return watcher->watching()->watch().hashesAgreed() >= 3;
	}));
	EXPECT_EQ(watcher->watching()->watch().state(), NetWatch::State::Watching);
}

TEST(NetGameOptionsTest, ReadsAndRefusesTheNetworkOptions)
{
	struct Good {
		std::vector<std::string> arguments;
		bool hosting;
		std::string host;
		uint16_t port;
		Side side;
	};
	const Good goods[] = {
		{{"--host"}, true, "", 36920, Side::White},
		{{"--host", "0"}, true, "", 0, Side::White},
		{{"--host", "127.0.0.1:4000", "--side", "black"}, true, "127.0.0.1", 4000, Side::Black},
		{{"--seed", "5", "--host", "--record"}, true, "", 36920, Side::White},
		{{"--join", "game.example"}, false, "game.example", 36920, Side::White},
		{{"--join", "192.0.2.7:4000", "--record", "mine"}, false, "192.0.2.7", 4000, Side::White},
	};
	for(const Good &good : goods)
	{
		GameOptions options;
		std::string error;
		ASSERT_TRUE(options.parse(good.arguments, error)) << error;
		EXPECT_TRUE(options.network());
		EXPECT_EQ(options.hosting, good.hosting);
		EXPECT_EQ(options.joining, !good.hosting);
		EXPECT_EQ(options.address.host, good.host);
		EXPECT_EQ(options.address.port, good.port);
		EXPECT_EQ(options.hostSide, good.side);
		EXPECT_EQ(options.rejoinSeconds, 120);
	}
	// A host waits two minutes for a player who left, or as long as told.
	for(const auto &[given, seconds] : {std::pair<const char *, int32_t>{"0", 0}, {"45", 45}, {"86400", 86400}})
	{
		GameOptions options;
		std::string error;
		ASSERT_TRUE(options.parse({"--host", "--rejoin-wait", given}, error)) << error;
		EXPECT_EQ(options.rejoinSeconds, seconds);
	}

	struct Bad {
		std::vector<std::string> arguments;
		const char *error;
	};
	const Bad bads[] = {
		{{"--host", "--join", "a"}, "--host and --join cannot go together"},
		{{"--host", "--opponent", "hard"}, "--opponent cannot be used with --host: the other side is the other player's"},
		{{"--join", "a", "--replay", "r"}, "--replay cannot be used with --join: the other side is the other player's"},
		{{"--join", "a", "--seed", "3"}, "--seed is the host's to choose; it cannot be used with --join"},
		{{"--side", "black"}, "--side is the host's choice: use it with --host"},
		{{"--join", "a", "--side", "white"}, "--side is the host's choice: use it with --host"},
		{{"--host", "--side", "red"}, "--side takes white or black, not \"red\""},
		{{"--host", "70000"}, "--host takes a port from 0 to 65535, not \"70000\""},
		{{"--join", ":4"}, "--join needs a host, not \":4\""},
		{{"--join", "a:0"}, "--join takes a port from 1 to 65535, not \"0\""},
		{{"--host", "--host"}, "--host is given twice"},
		{{"--join"}, "--join needs a value"},
		{{"--join", "a", "--rejoin-wait", "5"}, "--rejoin-wait is the host's choice: use it with --host"},
		{{"--host", "--rejoin-wait", "-1"}, "--rejoin-wait takes a whole number of seconds from 0 to 86400, not \"-1\""},
		{{"--host", "--rejoin-wait", "1", "--rejoin-wait", "2"}, "--rejoin-wait is given twice"},
		{{"--watch", "a", "--host"}, "--host cannot be used with --watch: a watcher follows the host's match and "
			"plays nothing"},
		{{"--join", "b", "--watch", "a"}, "--join cannot be used with --watch: a watcher follows the host's match and "
			"plays nothing"},
		{{"--watch", "a", "--load", "f"}, "--load cannot be used with --watch: a watcher follows the host's match and "
			"plays nothing"},
		{{"--watch", "a", "--opponent", "easy"}, "--opponent cannot be used with --watch: a watcher follows the host's "
			"match and plays nothing"},
		{{"--replay", "r", "--watch", "a"}, "--replay cannot be used with --watch: a watcher follows the host's match "
			"and plays nothing"},
		{{"--watch", "a", "--seed", "3"}, "--seed cannot be used with --watch: a watcher follows the host's match and "
			"plays nothing"},
		{{"--watch", "a", "--record"}, "--record cannot be used with --watch: a watcher follows the host's match and "
			"plays nothing"},
		{{"--watch", "a", "--side", "black"}, "--side is the host's choice: use it with --host"},
		{{"--watch", "a:0"}, "--watch takes a port from 1 to 65535, not \"0\""},
		{{"--watch", "a", "--watch", "b"}, "--watch is given twice"},
	};
	for(const Bad &bad : bads)
	{
		GameOptions options;
		std::string error;
		EXPECT_FALSE(options.parse(bad.arguments, error)) << bad.error;
		EXPECT_EQ(error, bad.error);
	}
}

namespace {
	int64_t fakeTime = 0;
	int64_t fakeNow()
	{
		return fakeTime;
	}

	// The other machine, as the screen sees it: playing unless told not.
	class HandShared : public SharedMatch {
	public:
		bool playing() const override { return isPlaying; }
		bool paused() const override { return isPaused; }
		void togglePause() override { ++pauses; }
		std::string notice() const override { return line; }

		bool isPlaying = true;
		bool isPaused = false;
		int pauses = 0;
		std::string line;
	};

	// Lets steps be made up to a mark.
	class HandLink : public SessionLink {
	public:
		int32_t scheduleOrder(const Order &) override { return -1; }
		bool mayMake(int32_t step) const override { return step <= allowed; }
		void stepMade(const Match &) override {}

		int32_t allowed = 0;
	};

	class SharedScreenTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here.reset(new test::InDirectory(dir.path()));
			std::string problem;
			session.reset(new MatchSession(Match::load(3, problem)));
			session->link(&link);
			screen.reset(new MatchScreen(*session, PausableClock()));
			fakeTime = 1000000;
			screen->share(shared, &fakeNow);
		}
		void TearDown() override
		{
			screen.reset();
			session->link(nullptr);
		}

		std::string notice() const
		{
			return screen->panel().noticeText().getString().toAnsiString();
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		HandShared shared;
		HandLink link;
		std::unique_ptr<MatchSession> session;
		std::unique_ptr<MatchScreen> screen;
	};
}

// A shared match makes 60 steps a second of its own clock, whatever the
// frames; held by the other machine with a step due, it says so after half a
// second; the other machine's notice stands over everything.
TEST_F(SharedScreenTest, StepsAtThePaceAndSaysWhenItWaits)
{
	link.allowed = 1000;
	screen->update();
	fakeTime += 1000000;
	screen->update();
	EXPECT_EQ(session->match().steps(), 60);
	for(int i = 0; i < 10; ++i)
		screen->update();
	EXPECT_EQ(session->match().steps(), 60);

	// Held at 90 with steps due: quiet for half a second, then the notice.
	link.allowed = 90;
	fakeTime += 1000000;
	screen->update();
	EXPECT_EQ(session->match().steps(), 90);
	// The next frame finds it waiting.
	screen->update();
	fakeTime += 499999;
	screen->update();
	EXPECT_EQ(notice(), "");
	fakeTime += 1;
	screen->update();
	EXPECT_EQ(notice(), "Waiting for the other player");
	// Free again: a few steps caught up at once, no rush, and the notice gone.
	link.allowed = 1000;
	screen->update();
	EXPECT_EQ(notice(), "");
	EXPECT_LE(session->match().steps(), 90 + 6);

	// Space goes to the other machine; its pause stands the match still.
	screen->handleEvent(test::keyPress(sf::Keyboard::Space));
	EXPECT_EQ(shared.pauses, 1);
	shared.isPaused = true;
	const int32_t at = session->match().steps();
	fakeTime += 1000000;
	screen->update();
	EXPECT_TRUE(screen->paused());
	EXPECT_EQ(session->match().steps(), at);
	shared.isPaused = false;
	shared.line = "The other player left";
	shared.isPlaying = false;
	fakeTime += 1000000;
	screen->update();
	EXPECT_EQ(session->match().steps(), at);
	EXPECT_EQ(notice(), "The other player left");
	// Nor does it take orders now: they would change this machine's match
	// alone.
	HandLink *taken = &link;
	session->link(nullptr);
	const int32_t money = session->match().money(Side::White);
	screen->give(Order::sellPawns(Side::White));
	screen->give(Order::select(Side::White, CellRect{0, 0, 401, 281}));
	EXPECT_EQ(session->match().money(Side::White), money);
	for(const Piece &piece : session->match().pieces())
		EXPECT_FALSE(piece.selected);
	session->link(taken);
}
