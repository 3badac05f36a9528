// The cost of the simulation: one whole step of a crowded match, the energy
// walk over the pool alone, and the piece AI's turn per candidate it scores,
// with the allocations a turn makes once its candidate list has grown; and a
// commander's decision beside a step of the same match. The match needs no
// display.

#include "board/Board.h"
#include "commander/Commander.h"
#include "content/ChessSet.h"
#include "match/Match.h"
#include "match/PieceAI.h"
#include "match/PiecePool.h"
#include "match/SideSettings.h"
#include "match/MatchSetup.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
	namespace fs = std::filesystem;

	// A match of the shipped data set.
	std::unique_ptr<Match> shippedMatch()
	{
		fs::path previous = fs::current_path();
		fs::current_path(VELMOR_SOURCE_DIR);
		std::string problem;
		std::unique_ptr<Match> match = Match::load(1, problem);
		fs::current_path(previous);
		return match;
	}

	// Spreads count pieces of the five spawning types over both halves,
	// each side on its own half, as a long match fills the board.
	void crowd(Match &match, int count)
	{
		std::srand(12345);
		int placed = 0;
		while(placed < count)
		{
			Side side = placed % 2 ? Side::White : Side::Black;
			int32_t x = std::rand() % (Board::width / 2) + (side == Side::White ? Board::width / 2 : 0);
			int32_t y = std::rand() % Board::height;
			if(match.board().occupantAt(Board::countIndex(x, y)) != -1)
				continue;
			MatchSetup(match).placePiece(*match.chessSet()[placed % Match::spawnableTypes], side, x, y);
			++placed;
		}
	}

	// The kings cannot be taken, so a long run never ends the match and
	// leaves the rest of the step to measure.
	void keepKings(Match &match)
	{
		const PieceType &king = *match.chessSet()[Match::kingType];
		MatchSetup(match).editSettings(Side::White, king).blockChance = 100;
		MatchSetup(match).editSettings(Side::Black, king).blockChance = 100;
	}

	void stopEveryone(Match &match)
	{
		for(const auto &type : match.chessSet())
			for(Side side : {Side::White, Side::Black})
				MatchSetup(match).editSettings(side, *type).energyRate = 0;
	}

	// The time this thread has run, in nanoseconds: other programs on a
	// busy machine do not count.
	double cpuNanoseconds()
	{
		timespec now;
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
		return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
	}

	int liveCount(const Match &match)
	{
		return match.liveCount(Side::White) + match.liveCount(Side::Black);
	}

	// One step of a crowded running match, spawns and turns included.
	void BM_SimulationStep(benchmark::State &state)
	{
		std::unique_ptr<Match> match = shippedMatch();
		keepKings(*match);
		crowd(*match, static_cast<int>(state.range(0)));
		state.counters["live_at_start"] = liveCount(*match);
		for(auto _ : state)
			match->step();
		state.counters["live_at_end"] = liveCount(*match);
	}
	// A fixed count of steps, so that the spawns (one every 15th) change the
	// crowd by a few percent at most.
	BENCHMARK(BM_SimulationStep)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(1500)
		->Unit(benchmark::kMicrosecond);

	// The energy walk over the pool, with nobody acting. The rest of the
	// step (the spawn every 15th step, the end test) is timed on a match
	// whose pool holds only the two kings and taken off: what is left is the
	// walk alone, given per record of the pool and per live piece (the pass
	// over dead records included).
	void BM_EnergyWalk(benchmark::State &state)
	{
		const int count = static_cast<int>(state.range(0));
		std::unique_ptr<Match> match = shippedMatch();
		stopEveryone(*match);
		crowd(*match, count);

		std::unique_ptr<Match> bare = shippedMatch();
		stopEveryone(*bare);
		const int baseRuns = 20000;
		double start = cpuNanoseconds();
		for(int i = 0; i < baseRuns; ++i)
			bare->step();
		double rest = (cpuNanoseconds() - start) / baseRuns;

		start = cpuNanoseconds();
		for(auto _ : state)
			match->step();
		double step = (cpuNanoseconds() - start) / static_cast<double>(state.iterations());
		double records = static_cast<double>(match->pieces().size());
		state.counters["records"] = records;
		state.counters["rest_of_step_ns"] = rest;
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
		std::unique_ptr<Match> match = shippedMatch();
		crowd(*match, static_cast<int>(state.range(0)));
		// The turns are those of the match's own pieces, on a board and pool
		// of the bench's own, with the match's settings and the kings kept.
		std::unique_ptr<Board> boardCopy(new Board(match->board()));
		Board &board = *boardCopy;
		PiecePool pool(match->pieces());
		SideSettings settings(match->chessSet(), match->behaviours());
		const PieceType &king = *match->chessSet()[Match::kingType];
		settings.of(Side::White, king).blockChance = 100;
		settings.of(Side::Black, king).blockChance = 100;
		Random random(1);
		struct Tally {
			int64_t turns = 0;
			int64_t candidates = 0;
			int64_t captures = 0;
			long allocations = 0;
			long allocationsInCaptures = 0;
		};
		auto pass = [&pool, &board, &settings, &random](Tally &tally)
		{
			for(size_t slot = 0; slot < pool.size(); ++slot)
			{
				if(pool.record(slot).dead)
					continue;
				size_t freeBefore = pool.freeQueue().size();
				long allocationsBefore = allocationCount.load(std::memory_order_relaxed);
				takeTurn(pool, static_cast<int32_t>(slot), board, settings, random);
				long made = allocationCount.load(std::memory_order_relaxed) - allocationsBefore;
				++tally.turns;
				tally.candidates += static_cast<int64_t>(pool.scratch().size());
				if(pool.freeQueue().size() != freeBefore)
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
		for(const auto &type : match->chessSet())
			most = std::max(most, type->moveOffsets.size() + type->attackOffsets.size()
				+ type->moveAttackOffsets.size());
		pool.scratch().reserve(most);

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
		int live = 0;
		for(const Piece &piece : pool)
			live += !piece.dead;
		state.counters["live_at_end"] = live;
	}
	BENCHMARK(BM_TakeTurn)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
}

namespace {
	// A commander's decisions beside the steps of the same crowded match: a
	// commander of each side plays a stretch of the match, its orders
	// applied, and every look that is due (one in 15 steps at most; between
	// them a look reads nothing) is timed in the thread's processor time,
	// less what reading the clock costs. decision_us is the mean of a look,
	// worst_us the dearest; step_us is a step's mean, and share_of_step the
	// mean look over the mean step.
	void BM_CommanderDecision(benchmark::State &state)
	{
		// Short stretches, so the crowd stays near its size.
		const int steps = 600;
		const Strength strength = static_cast<Strength>(state.range(1));
		// Reading the processor clock is a call into the system.
		const int reads = 20000;
		double start = cpuNanoseconds();
		for(int i = 0; i < reads; ++i)
			benchmark::DoNotOptimize(cpuNanoseconds());
		const double clockCost = (cpuNanoseconds() - start) / (reads + 1);

		double stepTime = 0, lookTime = 0, worst = 0;
		int looks = 0;
		for(auto _ : state)
		{
			std::unique_ptr<Match> match = shippedMatch();
			keepKings(*match);
			crowd(*match, static_cast<int>(state.range(0)));
			Commander white(*match, Side::White, strength);
			Commander black(*match, Side::Black, strength);
			Order order;
			for(int i = 0; i < steps; ++i)
			{
				start = cpuNanoseconds();
				match->step();
				stepTime += cpuNanoseconds() - start;
				for(Commander *hand : {&white, &black})
				{
					const bool due = match->steps() >= hand->nextLook();
					start = cpuNanoseconds();
					const bool gave = hand->decide(order);
					const double look = std::max(0., cpuNanoseconds() - start - clockCost);
					if(due)
					{
						lookTime += look;
						worst = std::max(worst, look);
						++looks;
					}
					if(gave)
						match->apply(order);
				}
			}
			state.counters["live_at_end"] = liveCount(*match);
		}
		const double step = stepTime / (steps * static_cast<double>(state.iterations()));
		const double decision = lookTime / std::max(1, looks);
		state.counters["looks"] = looks;
		state.counters["step_us"] = step / 1000.;
		state.counters["decision_us"] = decision / 1000.;
		state.counters["worst_us"] = worst / 1000.;
		state.counters["share_of_step"] = decision / step;
	}
	BENCHMARK(BM_CommanderDecision)->Args({4000, static_cast<int>(Strength::Easy)})
		->Args({4000, static_cast<int>(Strength::Normal)})->Args({4000, static_cast<int>(Strength::Hard)})
		->Iterations(5)->Unit(benchmark::kMillisecond);
}
