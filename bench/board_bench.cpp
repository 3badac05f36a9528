#include "board/Board.h"
#include "board/Piece.h"
#include "content/ChessSet.h"
#include "foundation/Random.h"
#include "match/PiecePool.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
	// The shipped chess set, read from the source tree once.
	const ChessSet &shippedSet()
	{
		static std::unique_ptr<ChessSet> set = loadChessSet(nullptr, VELMOR_SOURCE_DIR "/Resources/");
		return *set;
	}

	// One Board and one pool for every run; each run leaves them as it found
	// them.
	Board &sharedBoard()
	{
		static std::unique_ptr<Board> board(new Board);
		return *board;
	}

	PiecePool &sharedPool()
	{
		static std::unique_ptr<PiecePool> pool(new PiecePool);
		return *pool;
	}

	void reportAllocations(benchmark::State &state, long before)
	{
		state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocationCount - before),
			benchmark::Counter::kAvgIterations);
	}

	// Adding and taking away one piece's reach in the middle of the board,
	// as the AI does twice a turn for every piece that acts.
	void BM_UpdateCover(benchmark::State &state)
	{
		const ChessSet &set = shippedSet();
		size_t index = static_cast<size_t>(state.range(0));
		if(index >= set.size())
		{
			state.SkipWithError("the shipped chess set has fewer types");
			return;
		}
		const PieceType &type = *set[index];
		Board &board = sharedBoard();
		Piece piece;
		piece.type = &type;
		piece.side = Side::White;
		piece.x = 200;
		piece.y = 140;
		piece.dead = false;

		long before = allocationCount;
		for(auto _ : state)
		{
			board.updateCover(piece, +1);
			board.updateCover(piece, -1);
			benchmark::ClobberMemory();
		}
		reportAllocations(state, before);
		int64_t reach = static_cast<int64_t>(type.attackOffsets.size() + type.moveAttackOffsets.size());
		state.SetItemsProcessed(state.iterations() * 2 * reach);
		state.SetLabel(type.name);
	}
	BENCHMARK(BM_UpdateCover)->DenseRange(0, 5);

	// One piece put on the board and taken off again: the spawn and the
	// capture of one piece of the given type.
	void BM_PlaceAndRemove(benchmark::State &state)
	{
		const ChessSet &set = shippedSet();
		size_t index = static_cast<size_t>(state.range(0));
		if(index >= set.size())
		{
			state.SkipWithError("the shipped chess set has fewer types");
			return;
		}
		const PieceType &type = *set[index];
		Board &board = sharedBoard();
		PiecePool &pool = sharedPool();
		Random random(1);

		long before = allocationCount;
		for(auto _ : state)
		{
			int32_t slot = pool.place(board, &type, Side::Black, 200, 140, random);
			// Block chance 0, so that every removal succeeds.
			benchmark::DoNotOptimize(pool.tryRemove(board, slot, 0, random));
			benchmark::ClobberMemory();
		}
		reportAllocations(state, before);
		state.SetLabel(type.name);
	}
	BENCHMARK(BM_PlaceAndRemove)->Arg(0)->Arg(4);
}
