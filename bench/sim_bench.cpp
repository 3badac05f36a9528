// The cost of the simulation: one whole step of a crowded match, the energy
// walk over the pool alone, and the piece AI's turn per candidate it scores,
// with the allocations a turn makes once its candidate list has grown. Run
// under an X display (xvfb-run -a): the board keeps its picture in a texture.

#include "screen/KeyState.h"
#include "board/Board.h"
#include "content/ChessSet.h"
#include "match/Game.h"
#include "match/PieceAI.h"
#include "match/PiecePool.h"

#include "AllocationCounter.h"

#include <SFML/System/Err.hpp>
#include <SFML/Window/Context.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace {
	namespace fs = std::filesystem;

	bool noKeys(sf::Keyboard::Key)
	{
		return false;
	}

	// A match of the shipped data set, help hidden, nobody scrolling. One
	// drawing context stays for the whole program: the graphics library
	// lets go of the display when its last texture goes, and rebuilding the
	// context for every match is slow (or fails on a virtual X server that
	// resets when its last client leaves).
	std::unique_ptr<Game> shippedMatch()
	{
		static sf::Context keepDisplay;
		keyIsPressed = &noKeys;
		// The pictures are not needed to simulate.
		sf::err().rdbuf(nullptr);
		fs::path previous = fs::current_path();
		fs::current_path(VELMOR_SOURCE_DIR);
		std::unique_ptr<Game> game(new Game);
		fs::current_path(previous);
		game->helpShown = false;
		return game;
	}

	// Spreads count pieces of the five spawning types over both halves,
	// each side on its own half, as a long match fills the board.
	void crowd(Game &game, int count)
	{
		std::srand(12345);
		int placed = 0;
		while(placed < count)
		{
			Side side = placed % 2 ? Side::White : Side::Black;
			int32_t x = std::rand() % (Board::width / 2) + (side == Side::White ? Board::width / 2 : 0);
			int32_t y = std::rand() % Board::height;
			if(game.board->occupant[Board::countIndex(x, y)] != -1)
				continue;
			const PieceType *type = (*game.chessSet)[placed % Game::spawnableTypes].get();
			game.pool->place(*game.board, type, side, x, y);
			++placed;
		}
	}

	// The kings cannot be taken, so a long run never ends the match and
	// leaves the rest of the step to measure.
	void keepKings(Game &game)
	{
		PieceType &king = *(*game.chessSet)[Game::king];
		king.whiteBlockChance = 100;
		king.blackBlockChance = 100;
	}

	void stopEveryone(Game &game)
	{
		for(auto &type : *game.chessSet)
		{
			type->whiteEnergyRate = 0;
			type->blackEnergyRate = 0;
		}
	}

	// The time this thread has run, in nanoseconds: other programs on a
	// busy machine do not count.
	double cpuNanoseconds()
	{
		timespec now;
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
		return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
	}

	int liveCount(const Game &game)
	{
		int count = 0;
		for(const Piece &piece : game.pool->pieces)
			count += !piece.dead;
		return count;
	}

	// One frame of a crowded running match, spawns, turns and every fifth
	// picture upload included.
	void BM_SimulationStep(benchmark::State &state)
	{
		std::unique_ptr<Game> game = shippedMatch();
		keepKings(*game);
		crowd(*game, static_cast<int>(state.range(0)));
		std::srand(1);
		state.counters["live_at_start"] = liveCount(*game);
		for(auto _ : state)
			game->update();
		state.counters["live_at_end"] = liveCount(*game);
	}
	// A fixed count of steps, so that the spawns (one every 15th) change the
	// crowd by a few percent at most.
	BENCHMARK(BM_SimulationStep)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(1500)
		->Unit(benchmark::kMicrosecond);

	// The energy walk over the pool, with nobody acting. The rest of the
	// frame (texts, scrolling, the end test) is timed on a match whose pool
	// holds only the two kings and taken off, and the step count is held
	// where neither a spawn nor a picture upload falls: what is left is the
	// walk alone, given per record of the pool and per live piece (the pass
	// over dead records included).
	void BM_EnergyWalk(benchmark::State &state)
	{
		const int count = static_cast<int>(state.range(0));
		std::unique_ptr<Game> game = shippedMatch();
		stopEveryone(*game);
		crowd(*game, count);

		std::unique_ptr<Game> bare = shippedMatch();
		stopEveryone(*bare);
		bare->pool->pieces.resize(2);
		bare->pool->freeSlots.clear();
		const int baseRuns = 20000;
		double start = cpuNanoseconds();
		for(int i = 0; i < baseRuns; ++i)
		{
			bare->simFrame = 0;
			bare->update();
		}
		double rest = (cpuNanoseconds() - start) / baseRuns;

		start = cpuNanoseconds();
		for(auto _ : state)
		{
			game->simFrame = 0;
			game->update();
		}
		double step = (cpuNanoseconds() - start) / static_cast<double>(state.iterations());
		double records = static_cast<double>(game->pool->pieces.size());
		state.counters["records"] = records;
		state.counters["rest_of_frame_ns"] = rest;
		state.counters["walk_ns_per_record"] = (step - rest) / records;
		state.counters["walk_ns_per_live"] = (step - rest) / count;
	}
	BENCHMARK(BM_EnergyWalk)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

	// Turns of many pieces, taken one after the other as the walk would,
	// timed per candidate scored. A first pass grows the candidate list; from
	// then on a turn must not allocate. A capture may: the free-slot queue
	// takes a new block of its own now and then as captured slots join it,
	// so turns that captured are counted apart.
	void BM_TakeTurn(benchmark::State &state)
	{
		std::unique_ptr<Game> game = shippedMatch();
		keepKings(*game);
		crowd(*game, static_cast<int>(state.range(0)));
		PiecePool &pool = *game->pool;
		Board &board = *game->board;
		std::srand(1);
		struct Tally {
			int64_t turns = 0;
			int64_t candidates = 0;
			int64_t captures = 0;
			long allocations = 0;
			long allocationsInCaptures = 0;
		};
		auto pass = [&pool, &board](Tally &tally)
		{
			for(size_t slot = 0; slot < pool.pieces.size(); ++slot)
			{
				if(pool.pieces[slot].dead)
					continue;
				size_t freeBefore = pool.freeSlots.size();
				long allocationsBefore = allocationCount.load(std::memory_order_relaxed);
				takeTurn(pool, static_cast<int32_t>(slot), board);
				long made = allocationCount.load(std::memory_order_relaxed) - allocationsBefore;
				++tally.turns;
				tally.candidates += static_cast<int64_t>(pool.candidates.size());
				if(pool.freeSlots.size() != freeBefore)
				{
					++tally.captures;
					tally.allocationsInCaptures += made;
				}
				else
					tally.allocations += made;
			}
		};
		Tally warmUp;
		pass(warmUp);
		// Grown to the most any turn can ask for, so the growth of the list
		// is not taken for an allocation of the turn.
		size_t most = 0;
		for(const auto &type : *game->chessSet)
			most = std::max(most, type->moveOffsets.size() + type->attackOffsets.size()
				+ type->moveAttackOffsets.size());
		pool.candidates.reserve(most);

		Tally tally;
		double start = cpuNanoseconds();
		for(auto _ : state)
			pass(tally);
		double elapsed = cpuNanoseconds() - start;

		state.SetItemsProcessed(tally.candidates);
		state.counters["candidates_per_turn"] = static_cast<double>(tally.candidates) / static_cast<double>(tally.turns);
		state.counters["ns_per_candidate"] = elapsed / static_cast<double>(tally.candidates);
		state.counters["allocs_per_turn"] = static_cast<double>(tally.allocations)
			/ static_cast<double>(tally.turns - tally.captures);
		state.counters["allocs_per_capture"] = tally.captures
			? static_cast<double>(tally.allocationsInCaptures) / static_cast<double>(tally.captures) : 0.0;
		state.counters["live_at_end"] = liveCount(*game);
	}
	BENCHMARK(BM_TakeTurn)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
}
