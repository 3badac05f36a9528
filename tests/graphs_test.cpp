// The match's record and its graphs: what a sample holds and when one is
// taken, that the record only listens (the match and the recording stay as
// they are) and tells the same of a replay, how a line is laid into pixel
// columns, and the panel itself: shown with G and by itself at the end, under
// the result, its lines where the record says, working while a replay is
// watched, and nothing at all of it without G before the end.

#include "PanelGame.h"

#include "app/Game.h"
#include "content/DataDigest.h"
#include "match/MatchSetup.h"
#include "match/MatchStats.h"
#include "match/Order.h"
#include "match/StateHash.h"
#include "screen/ScreenLayout.h"
#include "screen/graphs/GraphLine.h"
#include "screen/graphs/MatchGraphs.h"
#include "session/MatchSession.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayReader.h"
#include "session/ReplayRecorder.h"
#include "support/SharedContext.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace paneltest;

namespace {
	// The time an opponent's match is paced by, which the test moves on.
	int64_t frameTime = 0;
	int64_t frameClock()
	{
		return frameTime;
	}

	sf::Image frameOf(MatchScreen &screen, bool plainly = false)
	{
		sf::RenderTexture target;
		EXPECT_TRUE(target.create(ScreenLayout::windowWidth, ScreenLayout::windowHeight));
		target.clear(sf::Color::Black);
		screen.prepareFrame();
		if(plainly)
			screen.drawPlainly(target);
		else
			target.draw(screen);
		target.display();
		return target.getTexture().copyToImage();
	}

	// Where two pictures differ, as the smallest rectangle holding every
	// differing pixel; empty when they are the same.
	sf::IntRect differences(const sf::Image &a, const sf::Image &b)
	{
		int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
		for(unsigned x = 0; x < a.getSize().x; ++x)
			for(unsigned y = 0; y < a.getSize().y; ++y)
				if(a.getPixel(x, y) != b.getPixel(x, y))
				{
					left = std::min(left, int(x));
					top = std::min(top, int(y));
					right = std::max(right, int(x));
					bottom = std::max(bottom, int(y));
				}
		return right < 0 ? sf::IntRect() : sf::IntRect(left, top, right - left + 1, bottom - top + 1);
	}

	// Every sample as one line, to compare records whole.
	std::string textOf(const MatchStats &stats)
	{
		std::ostringstream out;
		for(const StatsSample &sample : stats.samples())
			for(const SideTally &tally : sample.sides)
			{
				out << sample.step << ':';
				for(int32_t count : tally.liveByType)
					out << count << ',';
				out << tally.cells << ',' << tally.money << ',' << tally.lost << ',' << tally.orders << '\n';
			}
		return out.str();
	}

	class GraphsTest : public PanelGame {
	protected:
		void TearDown() override
		{
			screen.reset();
			session.reset();
			stats.reset();
			PanelGame::TearDown();
		}

		// The screen with the help picture hidden, as during play, on a
		// session the record listens to, as the game builds them.
		MatchScreen &start()
		{
			build();
			listen();
			send(keyPress(sf::Keyboard::Slash));
			return *screen;
		}

		// A session on the match as it is built, the record listening, and
		// the screen on that session in place of the one built.
		void listen()
		{
			screen.reset();
			session.reset(new MatchSession(*match));
			stats.reset(new MatchStats(*match));
			session->listen(stats.get());
			screen.reset(new MatchScreen(*session, PausableClock()));
			screen->setRecord(stats.get());
		}

		void frames(int count)
		{
			for(int i = 0; i < count; ++i)
				screen->update();
		}

		// A king that reaches the far corner: the Black king, first in the
		// walk, takes the White king in the first step.
		void useCornerKings()
		{
			test::writeFile(dir / "Resources/Pieces/king", "King 2000 100 5\nma 399 279\nma -399 -279\n");
		}

		std::unique_ptr<MatchSession> session;
		std::unique_ptr<MatchStats> stats;
	};
}

TEST_F(GraphsTest, ARecordSamplesEverySixtyStepsAndWhereAMatchEnds)
{
	start();
	frames(250);
	std::vector<int32_t> steps;
	for(const StatsSample &sample : stats->samples())
		steps.push_back(sample.step);
	EXPECT_EQ(steps, (std::vector<int32_t>{0, 60, 120, 180, 240}));
	// Where a run stops short of the end, once.
	stats->finish();
	stats->finish();
	EXPECT_EQ(stats->samples().size(), 6u);
	EXPECT_EQ(stats->samples().back().step, 250);

	// A match that ends: the step it ended is the last sample.
	useCornerKings();
	screen.reset();
	open();
	listen();
	frames(5);
	ASSERT_TRUE(match->over());
	ASSERT_EQ(stats->samples().size(), 2u);
	EXPECT_EQ(stats->samples().back().step, 1);
	EXPECT_EQ(stats->samples().back().of(Side::White).liveByType[5], 0);
	EXPECT_EQ(stats->samples().back().of(Side::White).lost, 1);
	EXPECT_EQ(stats->samples().back().of(Side::Black).liveByType[5], 1);
}

TEST_F(GraphsTest, ATallyCountsWhatTheBoardHolds)
{
	start();
	// Three White pawns, a Black rook; one White knight taken off.
	for(int32_t x : {100, 102, 104})
		place("Pawn", Side::White, x, 150);
	place("Rook", Side::Black, 150, 100);
	const int32_t knight = place("Knight", Side::White, 300, 200);
	MatchSetup setup(*match);
	setup.removePiece(knight);
	setup.setMoney(Side::White, 42);
	setup.setMoney(Side::Black, 7);

	for(Side side : {Side::White, Side::Black})
	{
		SCOPED_TRACE(sideName(side));
		const SideTally tally = MatchStats::tally(*match, side, 5);
		// Counted the plain way: every cell one side's pieces reach and the
		// other's do not.
		int32_t alone = 0;
		const Board &board = match->board();
		for(int cell = 0; cell < Board::cellCount; ++cell)
		{
			const int32_t own = board.coverOf(side)[cell];
			const int32_t other = board.coverOf(otherSide(side))[cell];
			alone += own > 0 && other == 0;
		}
		EXPECT_EQ(tally.cells, alone);
		EXPECT_GT(tally.cells, 0);
		EXPECT_EQ(tally.live(), match->liveCount(side));
		EXPECT_EQ(tally.liveByType, side == Side::White ? (std::vector<int32_t>{3, 0, 0, 0, 0, 1})
			: (std::vector<int32_t>{0, 0, 0, 1, 0, 1}));
		EXPECT_EQ(tally.money, side == Side::White ? 42 : 7);
		EXPECT_EQ(tally.lost, side == Side::White ? 1 : 0);
		EXPECT_EQ(tally.orders, 5);
	}

	// A pawn sold is a piece lost, as a piece taken is.
	screen->give(Order::select(Side::White, CellRect{100, 150, 1, 1}));
	ASSERT_EQ(screen->give(Order::sellPawns(Side::White)), 1);
	EXPECT_EQ(MatchStats::tally(*match, Side::White, 0).lost, 2);
	EXPECT_EQ(MatchStats::tally(*match, Side::White, 0).liveByType[0], 2);
}

TEST_F(GraphsTest, ItCountsEachSidesOrdersAsARecordingHoldsThem)
{
	start();
	screen->give(Order::selectType(Side::White, "Pawn", false));
	screen->give(Order::forType(Order::Kind::BuySpeed, Side::White, "Queen"));
	// A purchase for a type the data set lacks changes nothing and is not
	// recorded, nor counted; a selection by an unknown name still
	// unselects, and counts.
	screen->give(Order::forType(Order::Kind::BuyBlock, Side::White, "Dragon"));
	send(keyPress(sf::Keyboard::Tab));
	screen->give(Order::sellPawns(Side::Black));
	screen->give(Order::selectType(Side::Black, "Dragon", false));
	frames(60);
	ASSERT_EQ(stats->samples().back().step, 60);
	EXPECT_EQ(stats->samples().back().of(Side::White).orders, 2);
	EXPECT_EQ(stats->samples().back().of(Side::Black).orders, 2);
	EXPECT_EQ(stats->samples().front().of(Side::White).orders, 0);
}

TEST_F(GraphsTest, TheRecordOnlyListensAndAReplayTellsTheSame)
{
	// One match with the record listening, one without: the same match,
	// recorded line for line the same.
	std::string recordings[2];
	uint64_t hashes[2] = {0, 0};
	std::string told;
	for(int withRecord = 0; withRecord < 2; ++withRecord)
	{
		test::InDirectory here(dir.path());
		std::string problem;
		std::unique_ptr<Match> loaded = Match::load(21, problem);
		ASSERT_TRUE(loaded) << problem;
		MatchSession played(std::move(loaded));
		auto text = std::make_unique<std::ostringstream>();
		std::ostringstream *out = text.get();
		played.record(std::make_unique<ReplayRecorder>(played.match(), std::move(text), "memory", dataDigest()));
		MatchStats record(played.match());
		if(withRecord)
			played.listen(&record);
		played.seatCommander(Side::White, Strength::Hard);
		played.seatCommander(Side::Black, Strength::Normal);
		for(int i = 0; i < 1300 && played.running(); ++i)
			played.advance();
		played.listen(nullptr);
		played.recorder()->finish();
		recordings[withRecord] = out->str();
		hashes[withRecord] = stateHash(played.match());
		if(withRecord)
			told = textOf(record);
	}
	EXPECT_EQ(recordings[0], recordings[1]);
	EXPECT_EQ(hashes[0], hashes[1]);
	EXPECT_GT(test::lines(recordings[1]).size(), 50u);

	// Replayed, the record tells what it told while the match was played.
	test::InDirectory here(dir.path());
	auto reader = std::make_unique<ReplayReader>(std::make_unique<std::istringstream>(recordings[1]), "memory");
	ASSERT_TRUE(reader->readHead());
	std::string problem;
	MatchSession replayed(Match::load(reader->seed(), problem));
	MatchStats record(replayed.match());
	replayed.listen(&record);
	replayed.watch(std::move(reader));
	while(replayed.running())
		replayed.advance();
	replayed.listen(nullptr);
	EXPECT_EQ(replayed.replay()->state(), ReplayPlayer::State::Finished);
	EXPECT_EQ(textOf(record), told);
	EXPECT_GT(record.samples().back().of(Side::White).orders, 10);
}

TEST(GraphLineTest, LaysTheLineIntoPixelColumns)
{
	using Point = GraphLine::Point;
	struct Case {
		const char *what;
		std::vector<Point> points;
		sf::IntRect box;
		int32_t lastStep;
		int64_t top;
		std::vector<sf::IntRect> columns;
	};
	// A value v lies at row box.top + (h - 2) (1 - v / top), the line on that
	// row and the next; a column spans every row the line passes in its
	// stretch of time.
	const Case cases[] = {
		{"a rising line", {{0, 0}, {100, 100}}, {10, 20, 4, 12}, 100, 100,
			{{10, 27, 1, 5}, {11, 25, 1, 4}, {12, 22, 1, 5}, {13, 20, 1, 4}}},
		{"a flat line at half", {{0, 50}, {60, 50}}, {0, 0, 3, 12}, 60, 100, {{0, 5, 1, 2}, {1, 5, 1, 2}, {2, 5, 1, 2}}},
		{"a peak between two columns' edges is kept", {{0, 0}, {10, 100}, {20, 0}, {100, 0}}, {0, 0, 2, 12}, 100, 100,
			{{0, 0, 1, 12}, {1, 10, 1, 2}}},
		{"the first sample alone", {{0, 3}}, {5, 5, 10, 12}, 0, 3, {{5, 5, 1, 2}}},
		{"past the top, at the top", {{0, 0}, {10, 500}}, {0, 0, 1, 12}, 10, 100, {{0, 0, 1, 12}}},
		{"nothing to draw", {}, {0, 0, 5, 12}, 10, 100, {}},
	};
	for(const Case &c : cases)
		EXPECT_EQ(GraphLine::columns(c.points, c.box, c.lastStep, c.top), c.columns) << c.what;
	// A record that starts later (a save made before records were kept)
	// is drawn from its first sample at the left edge: the rising line
	// across the whole box, not flat from step 0 to where it starts.
	EXPECT_EQ(GraphLine::columns({{600, 0}, {700, 100}}, {10, 20, 4, 12}, 700, 100, 600), cases[0].columns);
	EXPECT_EQ(GraphLine::columns({{600, 3}}, {5, 5, 10, 12}, 600, 3, 600), cases[3].columns);
	EXPECT_EQ(GraphLine::rowOf(0, sf::IntRect(0, 100, 10, 52), 10), 150.f);
	EXPECT_EQ(GraphLine::rowOf(10, sf::IntRect(0, 100, 10, 52), 10), 100.f);
}

TEST(MatchGraphsTest, TimeIsPlayingTimeAtSixtyStepsASecond)
{
	EXPECT_EQ(MatchGraphs::timeText(0), "0:00");
	EXPECT_EQ(MatchGraphs::timeText(59), "0:00");
	EXPECT_EQ(MatchGraphs::timeText(2742), "0:45");
	EXPECT_EQ(MatchGraphs::timeText(60 * 600), "10:00");
	EXPECT_EQ(MatchGraphs::timeText(60 * 3725), "1:02:05");
	// Under the banner, inside the board area, and lower under the
	// overview's words.
	const sf::IntRect board = ScreenLayout::boardArea();
	for(bool underWords : {false, true})
	{
		const sf::IntRect area = MatchGraphs::area(underWords);
		EXPECT_EQ(area.left + area.width <= board.width && area.top + area.height <= board.height, true);
		for(const MatchGraphs::Graph &graph : MatchGraphs::graphs(underWords))
			EXPECT_EQ(area.intersects(graph.box) && graph.box.height >= 50 && graph.box.width >= 180, true)
				<< graph.title;
	}
	EXPECT_GE(MatchGraphs::area(false).top, 335);
	EXPECT_GE(MatchGraphs::area(true).top, 418);
}

TEST_F(GraphsTest, GShowsThePanelOverTheBoardAndHidesItAgain)
{
	start();
	// White well ahead, so that the lines stand apart.
	for(int32_t x = 10; x < 90; x += 2)
		place("Pawn", Side::White, x, 200);
	frames(200);
	send(keyPress(sf::Keyboard::Space));
	const sf::Image before = frameOf(*screen);
	// Until G the record changes nothing of the window.
	screen->setRecord(nullptr);
	EXPECT_EQ(differences(before, frameOf(*screen)), sf::IntRect());
	screen->setRecord(stats.get());

	send(keyPress(sf::Keyboard::G));
	ASSERT_TRUE(screen->graphs().shown());
	const sf::Image shown = frameOf(*screen);
	const sf::IntRect area = MatchGraphs::area(false);
	EXPECT_EQ(differences(before, shown), area);
	EXPECT_EQ(shown.getPixel(area.left, area.top), MatchGraphs::panelColour);
	EXPECT_EQ(shown.getPixel(area.left + area.width - 1, area.top + area.height - 1), MatchGraphs::panelColour);
	// The game's batch paints what the plain rectangles paint.
	EXPECT_EQ(differences(shown, frameOf(*screen, true)), sf::IntRect());

	// Each graph's lines end where the last sample stands, White's in white
	// and Black's in black, both on one scale from 0 to the highest value.
	const StatsSample &last = stats->samples().back();
	ASSERT_EQ(last.step, 180);
	const std::array<MatchGraphs::Graph, 3> graphs = MatchGraphs::graphs(false);
	// Money stays 0 for both: the third graph's lines meet.
	const int64_t values[2][2] = {{last.of(Side::White).live(), last.of(Side::Black).live()},
		{last.of(Side::White).cells, last.of(Side::Black).cells}};
	for(size_t g = 0; g < 2; ++g)
	{
		SCOPED_TRACE(graphs[g].title);
		const sf::IntRect &box = graphs[g].box;
		int64_t top = 1;
		for(const StatsSample &sample : stats->samples())
			for(const SideTally &tally : sample.sides)
				top = std::max<int64_t>(top, g == 0 ? tally.live() : tally.cells);
		const int x = box.left + box.width - 1;
		const float whiteRow = GraphLine::rowOf(values[g][0], box, top);
		const float blackRow = GraphLine::rowOf(values[g][1], box, top);
		ASSERT_GT(std::abs(whiteRow - blackRow), 2.f) << "the lines meet";
		EXPECT_EQ(shown.getPixel(x, static_cast<unsigned>(whiteRow)), MatchGraphs::whiteLine);
		EXPECT_EQ(shown.getPixel(x, static_cast<unsigned>(whiteRow) + 1), MatchGraphs::whiteLine);
		EXPECT_EQ(shown.getPixel(x, static_cast<unsigned>(blackRow)), MatchGraphs::blackLine);
		// No end is marked yet.
		for(int y = box.top; y < box.top + box.height; ++y)
			EXPECT_NE(shown.getPixel(x, static_cast<unsigned>(y)), MatchGraphs::endColour);
	}

	send(keyPress(sf::Keyboard::G));
	EXPECT_FALSE(screen->graphs().shown());
	EXPECT_EQ(differences(before, frameOf(*screen)), sf::IntRect());
}

TEST_F(GraphsTest, AtTheEndThePanelShowsByItselfUnderTheResult)
{
	useCornerKings();
	for(bool overview : {false, true})
	{
		SCOPED_TRACE(overview ? "under the overview's words" : "under the banner");
		start();
		if(overview)
			send(keyPress(sf::Keyboard::M));
		EXPECT_FALSE(screen->graphs().shown());
		frames(1);
		ASSERT_TRUE(match->over());
		EXPECT_TRUE(screen->graphs().shown());
		const sf::Image ended = frameOf(*screen);
		const sf::IntRect area = MatchGraphs::area(overview);
		EXPECT_EQ(ended.getPixel(area.left, area.top), MatchGraphs::panelColour);
		// The end marked at each box's right edge, in the banner's red.
		for(const MatchGraphs::Graph &graph : MatchGraphs::graphs(overview))
			EXPECT_EQ(ended.getPixel(graph.box.left + graph.box.width - 1, graph.box.top + 3), MatchGraphs::endColour)
				<< graph.title;
		EXPECT_EQ(differences(ended, frameOf(*screen, true)), sf::IntRect());
		// The banner and the overview's words above it are left whole.
		screen->setRecord(nullptr);
		EXPECT_EQ(differences(ended, frameOf(*screen)), area);
		screen->setRecord(stats.get());

		// G hides it; the end stays.
		send(keyPress(sf::Keyboard::G));
		EXPECT_FALSE(screen->graphs().shown());
		frames(3);
		EXPECT_FALSE(screen->graphs().shown());
	}
}

TEST_F(GraphsTest, NoRecordNoPanel)
{
	// A screen without a record (a test's, a tool's) shows nothing for G
	// nor at the end.
	useCornerKings();
	build();
	send(keyPress(sf::Keyboard::Slash));
	const sf::Image before = frameOf(*screen);
	send(keyPress(sf::Keyboard::G));
	EXPECT_EQ(differences(before, frameOf(*screen)), sf::IntRect());
	send(keyPress(sf::Keyboard::G));
	frames(1);
	ASSERT_TRUE(match->over());
	EXPECT_FALSE(screen->graphs().shown());
}

TEST_F(GraphsTest, TheGameKeepsARecordThatHearsTheOpponentAndTheReplay)
{
	// The game as it starts with an opponent, recording.
	std::string recorded;
	{
		test::InDirectory here(dir.path());
		Game game(33);
		ASSERT_TRUE(game.stats());
		game.record("game.velmor-replay");
		// The opponent's match paced a sixtieth of a second a frame: a step
		// each, once the help picture is closed.
		game.opponent(Strength::Hard, &frameClock);
		game.screen()->handleEvent(keyPress(sf::Keyboard::Slash));
		for(int i = 0; i < 700; ++i)
		{
			frameTime += 1000000 / 60 + 1;
			game.screen()->update();
		}
		EXPECT_EQ(game.match()->steps(), 699);
		recorded = textOf(*game.stats());
		EXPECT_GT(game.stats()->samples().back().of(Side::Black).orders, 10);
		EXPECT_EQ(game.stats()->samples().back().of(Side::White).orders, 0);
	}
	ASSERT_FALSE(recorded.empty());

	// Watched, the replay's record tells the same, and G shows it.
	test::InDirectory here(dir.path());
	auto reader = std::make_unique<ReplayReader>(std::make_unique<std::ifstream>(dir / "game.velmor-replay"),
		"game.velmor-replay");
	ASSERT_TRUE(reader->readHead());
	Game watcher(reader->seed());
	watcher.watch(std::move(reader));
	MatchScreen &shown = *watcher.screen();
	shown.handleEvent(keyPress(sf::Keyboard::Slash));
	for(int i = 0; i < 800 && shown.replayPlayer()->playing(); ++i)
		shown.update();
	EXPECT_EQ(shown.replayPlayer()->state(), ReplayPlayer::State::Finished);
	EXPECT_EQ(textOf(*watcher.stats()), recorded);
	shown.handleEvent(keyPress(sf::Keyboard::G));
	const sf::IntRect area = MatchGraphs::area(false);
	EXPECT_EQ(frameOf(shown).getPixel(area.left, area.top), MatchGraphs::panelColour);
}
