// The cost of one drawn frame of a match as the board fills: the screen's draw
// with 0 to 16000 live pieces, at zoom level 0 (the whole board, every piece
// on screen) and level 8 (a small corner of it, most pieces skipped). Run
// under an X display (xvfb-run -a).
//
// Two targets: the game's own 1024 x 768 window, cleared, drawn and shown as
// the main loop does (without its 5 ms sleep), and a render texture of the
// same size, which leaves out the hand-over to the window. In the window
// besides, the frame at 16000 pieces with the overview on and off, as rows of
// their own and as frames in turn within one row (the overview's cost itself),
// and with the graphs of a long match (G) on and off in turn, and the
// overview's rally rectangles and threat marks against a frame without them.
// Beside them, the bare frame: the same window cleared and shown with nothing
// drawn, the floor that no frame of the game can go under on this machine and
// renderer.
//
// A software renderer paints on threads of its own: for the window, the CPU
// column is the whole process's time, those threads included, which a
// machine shared with other work disturbs less than the wall time. (A render
// texture is never shown nor read back: nothing waits for its painting to
// end, so its figures may leave part of it out.)

#include "board/Board.h"
#include "foundation/PausableClock.h"
#include "match/Match.h"
#include "match/MatchSetup.h"
#include "match/MatchStats.h"
#include "screen/KeyState.h"
#include "screen/MatchScreen.h"
#include "screen/board/SpriteSheet.h"
#include "session/MatchSession.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
	namespace fs = std::filesystem;

	// The shipped data set in a folder of its own. Pictures the data set
	// does not ship yet are stood in for at their full sizes, so that the
	// frame pays for them as it will.
	class BenchFolder {
	public:
		BenchFolder()
		{
			std::string pattern = (fs::temp_directory_path() / "velmor-bench-XXXXXX").string();
			if(!mkdtemp(pattern.data()))
				throw std::runtime_error("cannot make a temporary folder");
			root = pattern;
			fs::copy(fs::path(VELMOR_SOURCE_DIR) / "Resources", root / "Resources", fs::copy_options::recursive);
			fs::create_directories(root / "Resources/Images");
			standIn("piece_sprites.png", 6 * 32, spriteSheetHeight, true);
			standIn("Interface.png", 2048, 1024, false);
			standIn("Help.png", 1024, 768, true);
			previous = fs::current_path();
			fs::current_path(root);
		}

		~BenchFolder()
		{
			std::error_code ignored;
			fs::current_path(previous, ignored);
			fs::remove_all(root, ignored);
		}

	private:
		void standIn(const std::string &name, unsigned width, unsigned height, bool opaque)
		{
			fs::path file = root / "Resources/Images" / name;
			if(fs::exists(file))
				return;
			sf::Image image;
			image.create(width, height, sf::Color(90, 60, 30));
			// The panel is see-through over the board area.
			if(!opaque)
				for(unsigned x = 0; x < 800; ++x)
					for(unsigned y = 0; y < 560; ++y)
						image.setPixel(x, y, sf::Color::Transparent);
			image.saveToFile(file.string());
		}

		fs::path root;
		fs::path previous;
	};

	bool noKeys(sf::Keyboard::Key)
	{
		return false;
	}

	// A match and its screen, as the window holds them.
	struct ShownMatch {
		std::unique_ptr<Match> match;
		std::unique_ptr<MatchScreen> screen;
	};

	// A match with the given number of live pieces (the kings taken off
	// first, so that 0 is an empty board), every type and both sides, on free
	// cells drawn from a fixed seed, seen at the given zoom level around the
	// board's middle. The help picture is hidden, as during play, and the
	// match paused, so the board picture shows the pieces' cover.
	ShownMatch crowdedGame(int pieceCount, int level)
	{
		BenchFolder folder;
		keyIsPressed = &noKeys;
		ShownMatch shown;
		std::string problem;
		shown.match = Match::load(12345, problem);
		if(!shown.match)
			throw std::runtime_error("the shipped data set makes no match");
		Match &match = *shown.match;
		shown.screen.reset(new MatchScreen(match, PausableClock()));
		MatchSetup(match).removePiece(match.kingSlot(Side::Black));
		MatchSetup(match).removePiece(match.kingSlot(Side::White));
		// The same cells as ever: the kings' two draws come first.
		std::srand(12345);
		std::rand();
		std::rand();
		for(int placed = 0; placed < pieceCount;)
		{
			int32_t x = std::rand() % Board::width;
			int32_t y = std::rand() % Board::height;
			if(match.board().occupantAt(Board::countIndex(x, y)) != -1)
				continue;
			Side side = std::rand() % 2 ? Side::White : Side::Black;
			MatchSetup(match).placePiece(*match.chessSet()[std::rand() % 6], side, x, y);
			++placed;
		}
		sf::Event event{};
		event.type = sf::Event::KeyPressed;
		event.key.code = sf::Keyboard::Slash;
		shown.screen->handleEvent(event);
		event.key.code = sf::Keyboard::Space;
		shown.screen->handleEvent(event);
		shown.screen->update();
		event = sf::Event{};
		event.type = sf::Event::MouseWheelMoved;
		event.mouseWheel.delta = level;
		event.mouseWheel.x = 400;
		event.mouseWheel.y = 280;
		shown.screen->handleEvent(event);
		return shown;
	}

	void setCounters(benchmark::State &state, const ShownMatch &shown)
	{
		state.counters["pieces"] = shown.match->liveCount(Side::White) + shown.match->liveCount(Side::Black);
		state.counters["level"] = shown.screen->view().zoomLevel();
	}

	void bareFrameToWindow(benchmark::State &state)
	{
		sf::RenderWindow window(sf::VideoMode(1024, 768, 32), "Velmor bench", sf::Style::Titlebar);
		window.setVerticalSyncEnabled(false);
		for(auto _ : state)
		{
			window.clear(sf::Color(0, 0, 0, 255));
			window.display();
		}
	}

	void drawFrameToWindow(benchmark::State &state)
	{
		ShownMatch shown = crowdedGame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
		sf::RenderWindow window(sf::VideoMode(1024, 768, 32), "Velmor bench", sf::Style::Titlebar);
		window.setVerticalSyncEnabled(false);
		for(auto _ : state)
		{
			// The frame's CPU work, which the game's update does, then its draw.
			shown.screen->prepareFrame();
			window.clear(sf::Color(0, 0, 0, 255));
			window.draw(*shown.screen, sf::RenderStates::Default);
			window.display();
		}
		setCounters(state, shown);
	}

	void drawFrameToTexture(benchmark::State &state)
	{
		ShownMatch shown = crowdedGame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
		sf::RenderTexture target;
		if(!target.create(1024, 768))
			throw std::runtime_error("cannot make a render texture");
		for(auto _ : state)
		{
			shown.screen->prepareFrame();
			target.clear(sf::Color(0, 0, 0, 255));
			target.draw(*shown.screen, sf::RenderStates::Default);
			target.display();
		}
		setCounters(state, shown);
	}

	// The frame in the window with the overview on (M) against the same
	// frame with it off, for the overview's cost as a ratio. "selected"
	// selects every White piece and sends them to one rectangle: each then
	// has its frame over the board, and a destination shows on the board and
	// the map. "moving" moves a piece every frame, so the map takes new
	// pixels every frame, as it does every fifth frame of a running match.
	// Both together move a selected White piece: its frame moves too, as the
	// selected pieces' frames do at every step of a running match.
	// A crowded match for the overview's rows: "selected" selects every
	// White piece and sends them to one rectangle, and the piece that
	// "moving" moves every frame, if any.
	struct OverviewRow {
		ShownMatch shown;
		Piece *mover = nullptr;

		OverviewRow(int pieceCount, int level, bool selected, bool moving)
			: shown(crowdedGame(pieceCount, level))
		{
			if(selected)
			{
				shown.match->select(Side::White, CellRect{0, 0, Board::width, Board::height});
				shown.match->sendSelection(Side::White, CellRect{150, 100, 60, 40});
			}
			const std::vector<Piece> &pieces = shown.match->pieces();
			const auto firstLive = std::find_if(pieces.begin(), pieces.end(),
				[&](const Piece &p) { return !p.dead && (!selected || p.side == Side::White); });
			if(moving && firstLive != pieces.end())
				mover = &MatchSetup(*shown.match).editPiece(firstLive->slot);
		}

		void toggleOverview()
		{
			sf::Event event{};
			event.type = sf::Event::KeyPressed;
			event.key.code = sf::Keyboard::M;
			shown.screen->handleEvent(event);
		}

		void drawFrame(sf::RenderWindow &window)
		{
			// Two cells to and fro: into the next map pixel and back.
			if(mover)
				mover->x ^= 2;
			// The frame's CPU work, which the game's update does, then its draw.
			shown.screen->prepareFrame();
			window.clear(sf::Color(0, 0, 0, 255));
			window.draw(*shown.screen, sf::RenderStates::Default);
			window.display();
		}
	};

	// The frame in the window with the overview on (M) against the same
	// frame with it off, for the overview's cost as a ratio. "moving" moves a
	// piece every frame, so the map takes new pixels every frame, as it does
	// every fifth frame of a running match. Both together move a selected
	// White piece: its frame moves too, as the selected pieces' frames do at
	// every step of a running match.
	void drawFrameWithOverview(benchmark::State &state)
	{
		OverviewRow row(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(3),
			state.range(4));
		if(state.range(2))
			row.toggleOverview();
		sf::RenderWindow window(sf::VideoMode(1024, 768, 32), "Velmor bench", sf::Style::Titlebar);
		window.setVerticalSyncEnabled(false);
		for(auto _ : state)
			row.drawFrame(window);
		setCounters(state, row.shown);
		state.counters["overview"] = row.shown.screen->overview().shown();
	}

	double median(std::vector<double> values)
	{
		if(values.empty())
			return 0.0;
		std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
		return values[values.size() / 2];
	}

	double mean(const std::vector<double> &values)
	{
		double sum = 0.0;
		for(double value : values)
			sum += value;
		return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
	}

	// The overview's cost itself: frames with it off and on in turn, each
	// timed by itself, so that what else the machine does weighs on both
	// alike. "off_ms" and "on_ms" are the medians of each kind of frame,
	// "cost_ms" the median of each on frame less the off frame before it.
	void overviewOnAgainstOff(benchmark::State &state)
	{
		OverviewRow row(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2),
			state.range(3));
		sf::RenderWindow window(sf::VideoMode(1024, 768, 32), "Velmor bench", sf::Style::Titlebar);
		window.setVerticalSyncEnabled(false);
		std::vector<double> off, on, cost;
		using Clock = std::chrono::steady_clock;
		auto timedFrame = [&]() {
			const Clock::time_point start = Clock::now();
			row.drawFrame(window);
			return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
		};
		for(auto _ : state)
		{
			const double withoutIt = timedFrame();
			row.toggleOverview();
			const double withIt = timedFrame();
			row.toggleOverview();
			off.push_back(withoutIt);
			on.push_back(withIt);
			cost.push_back(withIt - withoutIt);
		}
		setCounters(state, row.shown);
		state.counters["off_ms"] = median(off);
		state.counters["on_ms"] = median(on);
		state.counters["cost_ms"] = median(cost);
		// Means too: a cost paid only now and then would not show in the
		// medians.
		state.counters["cost_mean_ms"] = mean(on) - mean(off);
	}

	// The overview's newer marks: the player's rally rectangles, six of
	// them, on the board and the map, and a threat to the player's king, its
	// ring lit on the map and "Your king is under attack" over the board.
	// Two crowded matches alike, the overview on in both, every White piece
	// selected and sent as in the overview's "selected" rows: one with the
	// marks, one without (no rally, and its White king, a record in the
	// crowd since the kings made room, moved where no enemy stands near it),
	// drawn in turn in one window. Both are paused, so the ring stays lit and
	// the notice shown.
	struct MarksRow {
		OverviewRow plain;
		OverviewRow marked;

		MarksRow(int pieceCount, int level)
			: plain(pieceCount, level, true, false), marked(pieceCount, level, true, false)
		{
			plain.toggleOverview();
			marked.toggleOverview();
			const char *const types[] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King"};
			for(int k = 0; k < 6; ++k)
				marked.shown.match->apply(Order::rally(Side::White, types[k], CellRect{40 + 55 * k, 30 + 35 * k, 30, 20}));
			// The plain match's corner emptied, and its king standing there.
			Match &match = *plain.shown.match;
			for(int x = 0; x < 30; ++x)
				for(int y = 0; y < 30; ++y)
				{
					const int32_t slot = match.board().occupantAt(Board::countIndex(x, y));
					if(slot >= 0 && slot != match.kingSlot(Side::White))
						MatchSetup(match).removePiece(slot);
				}
			Piece &king = MatchSetup(match).editPiece(match.kingSlot(Side::White));
			king.x = 5;
			king.y = 5;
		}
	};

	// The marks' cost: the plain frame and the marked one in turn, with the
	// counters of the overview's row ("cost_ms" the median of each marked
	// frame less the plain one of its pair).
	void marksOnAgainstOff(benchmark::State &state)
	{
		MarksRow row(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
		sf::RenderWindow window(sf::VideoMode(1024, 768, 32), "Velmor bench", sf::Style::Titlebar);
		window.setVerticalSyncEnabled(false);
		std::vector<double> off, on, cost;
		using Clock = std::chrono::steady_clock;
		auto timedFrame = [&](OverviewRow &shown) {
			const Clock::time_point start = Clock::now();
			shown.drawFrame(window);
			return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
		};
		// Each goes first in every other pair: the first frame after the
		// other screen's may pay for the change of screens.
		bool plainFirst = true;
		for(auto _ : state)
		{
			double withoutThem = 0.0, withThem = 0.0;
			if(plainFirst)
			{
				withoutThem = timedFrame(row.plain);
				withThem = timedFrame(row.marked);
			}
			else
			{
				withThem = timedFrame(row.marked);
				withoutThem = timedFrame(row.plain);
			}
			plainFirst = !plainFirst;
			off.push_back(withoutThem);
			on.push_back(withThem);
			cost.push_back(withThem - withoutThem);
		}
		setCounters(state, row.marked.shown);
		if(!row.marked.shown.screen->overview().threatWatch().noticeShown()
			|| row.plain.shown.screen->overview().threatWatch().threatened())
			state.SkipWithError("the marked frame shows no threat, or the plain one does");
		state.counters["off_ms"] = median(off);
		state.counters["on_ms"] = median(on);
		state.counters["cost_ms"] = median(cost);
		state.counters["cost_mean_ms"] = mean(on) - mean(off);
	}

	void marksCostCases(benchmark::internal::Benchmark *bench)
	{
		for(int level : {0, 8})
			bench->Args({16000, level});
		bench->ArgNames({"pieces", "level"})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()
			->MinWarmUpTime(0.5);
	}

	// A crowded match showing the record of another, long one: 20,000 steps
	// (5:33 of play), more samples than the graphs have pixel columns. Two
	// records of it, one a sample longer, so that "rebuilt" can hand the
	// graphs a new sample every frame, where a running match brings one
	// every 60th.
	struct GraphsRow {
		ShownMatch shown;
		std::unique_ptr<MatchSession> played;
		std::unique_ptr<MatchStats> records[2];
		// The session tells one listener: this one tells both records.
		struct BothRecords : MatchObserver {
			std::unique_ptr<MatchStats> *records;
			explicit BothRecords(std::unique_ptr<MatchStats> *r) : records(r) {}
			void orderGiven(const Order &order) override
			{
				records[0]->orderGiven(order);
				records[1]->orderGiven(order);
			}
			void stepMade() override
			{
				records[0]->stepMade();
				records[1]->stepMade();
			}
		} both{records};
		bool alternate;
		int next = 0;

		GraphsRow(int pieceCount, int level, bool rebuilt)
			: shown(crowdedGame(pieceCount, level)), alternate(rebuilt)
		{
			BenchFolder folder;
			std::string problem;
			std::unique_ptr<Match> loaded = Match::load(1, problem);
			if(!loaded)
				throw std::runtime_error("the shipped data set makes no match");
			played.reset(new MatchSession(std::move(loaded)));
			records[0].reset(new MatchStats(played->match()));
			records[1].reset(new MatchStats(played->match()));
			played->listen(&both);
			for(int step = 0; step < 20000; ++step)
				played->advance();
			records[1]->finish();
			shown.screen->setRecord(records[0].get());
		}

		void toggleGraphs()
		{
			sf::Event event{};
			event.type = sf::Event::KeyPressed;
			event.key.code = sf::Keyboard::G;
			shown.screen->handleEvent(event);
		}

		void drawFrame(sf::RenderWindow &window)
		{
			// Off frames in between: each frame shown takes the other record.
			if(alternate && shown.screen->graphs().shown())
				shown.screen->setRecord(records[next ^= 1].get());
			shown.screen->prepareFrame();
			window.clear(sf::Color(0, 0, 0, 255));
			window.draw(*shown.screen, sf::RenderStates::Default);
			window.display();
		}
	};

	// The graphs' cost, frames with them off and on in turn, as the
	// overview's: the medians of each kind of frame, the median of each on
	// frame less the off frame before it, and the difference of the means.
	void graphsOnAgainstOff(benchmark::State &state)
	{
		GraphsRow row(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2));
		sf::RenderWindow window(sf::VideoMode(1024, 768, 32), "Velmor bench", sf::Style::Titlebar);
		window.setVerticalSyncEnabled(false);
		std::vector<double> off, on, cost;
		using Clock = std::chrono::steady_clock;
		auto timedFrame = [&]() {
			const Clock::time_point start = Clock::now();
			row.drawFrame(window);
			return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
		};
		for(auto _ : state)
		{
			const double withoutThem = timedFrame();
			row.toggleGraphs();
			const double withThem = timedFrame();
			row.toggleGraphs();
			off.push_back(withoutThem);
			on.push_back(withThem);
			cost.push_back(withThem - withoutThem);
		}
		setCounters(state, row.shown);
		state.counters["samples"] = static_cast<double>(row.records[0]->samples().size());
		state.counters["off_ms"] = median(off);
		state.counters["on_ms"] = median(on);
		state.counters["cost_ms"] = median(cost);
		state.counters["cost_mean_ms"] = mean(on) - mean(off);
	}

	void graphsCostCases(benchmark::internal::Benchmark *bench)
	{
		for(int level : {0, 8})
			for(int rebuilt : {0, 1})
				bench->Args({16000, level, rebuilt});
		bench->ArgNames({"pieces", "level", "rebuilt"})->Unit(benchmark::kMillisecond)->UseRealTime()
			->MeasureProcessCPUTime()->MinWarmUpTime(0.5);
	}

	void overviewCases(benchmark::internal::Benchmark *bench)
	{
		for(int level : {0, 8})
			for(int change : {0, 1, 2, 3})
				for(int overview : {0, 1})
					bench->Args({16000, level, overview, change % 2 == 1, change >= 2});
		// The renderer compiles each new shader and state at its first
		// draw, once in a game but again for every screen made here: the
		// warm-up leaves that out of the frame's figures.
		bench->ArgNames({"pieces", "level", "overview", "selected", "moving"})->Unit(benchmark::kMillisecond)
			->UseRealTime()->MeasureProcessCPUTime()->MinWarmUpTime(0.5);
	}

	void overviewCostCases(benchmark::internal::Benchmark *bench)
	{
		for(int level : {0, 8})
			for(int change : {0, 1, 2, 3})
				bench->Args({16000, level, change % 2 == 1, change >= 2});
		bench->ArgNames({"pieces", "level", "selected", "moving"})->Unit(benchmark::kMillisecond)
			->UseRealTime()->MeasureProcessCPUTime()->MinWarmUpTime(0.5);
	}

	void pieceCountsAndLevels(benchmark::internal::Benchmark *bench)
	{
		for(int level : {0, 8})
			for(int pieces : {0, 1000, 4000, 16000})
				bench->Args({pieces, level});
		bench->ArgNames({"pieces", "level"})->Unit(benchmark::kMillisecond);
	}
}

BENCHMARK(bareFrameToWindow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(drawFrameToWindow)->Apply(pieceCountsAndLevels)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(drawFrameToTexture)->Apply(pieceCountsAndLevels);
BENCHMARK(drawFrameWithOverview)->Apply(overviewCases);
BENCHMARK(overviewOnAgainstOff)->Apply(overviewCostCases);
BENCHMARK(graphsOnAgainstOff)->Apply(graphsCostCases);
BENCHMARK(marksOnAgainstOff)->Apply(marksCostCases);
