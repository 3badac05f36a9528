// Filing the other machine's orders: 192,000 orders received for the steps
// ahead, 32 a step over 6,000 steps (a hundred times the playing pace holds
// about twice that within its window), arriving farthest step first, the
// order that made each one walk past all the others. Then a steadier load:
// the same orders arriving nearest step first, and each side's orders of one
// step mixed. The match needs no display.
//
//   build/bench/velmor-bench --benchmark_filter=FileOrders

#include "match/Match.h"
#include "net/NetProtocol.h"
#include "session/MatchSession.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {
	const std::string resources = std::string(VELMOR_SOURCE_DIR) + "/Resources";
	const int32_t stepsAhead = 6000;

	std::unique_ptr<MatchSession> linkedSession()
	{
		std::string problem;
		std::unique_ptr<Match> match = Match::load(1, problem, resources);
		if(!match)
			throw std::runtime_error(problem);
		std::unique_ptr<MatchSession> session(new MatchSession(std::move(match)));
		session->seatRemote(Side::White);
		session->seatRemote(Side::Black);
		return session;
	}

	enum class Arrival { FarthestFirst, NearestFirst };

	void FileOrders(benchmark::State &state, Arrival arrival)
	{
		std::unique_ptr<MatchSession> session = linkedSession();
		const Order black = Order::select(Side::Black, CellRect{10, 10, 5, 5});
		const Order white = Order::select(Side::White, CellRect{20, 20, 5, 5});
		for(auto _ : state)
		{
			state.PauseTiming();
			session = linkedSession();
			state.ResumeTiming();
			for(int32_t i = 0; i < stepsAhead; ++i)
			{
				const int32_t step = arrival == Arrival::FarthestFirst ? stepsAhead - i : 1 + i;
				// Black's orders first, then White's, which go before them.
				for(int32_t k = 0; k < NetProtocol::ordersPerStep; ++k)
					session->receive(k < NetProtocol::ordersPerStep / 2 ? black : white, step);
			}
			benchmark::DoNotOptimize(session->ordersWaiting());
		}
		state.counters["orders"] = static_cast<double>(session->ordersWaiting());
		state.SetItemsProcessed(state.iterations() * int64_t(stepsAhead) * NetProtocol::ordersPerStep);
	}
}

BENCHMARK_CAPTURE(FileOrders, farthest_step_first, Arrival::FarthestFirst)->Unit(benchmark::kMillisecond)
	->Iterations(3);
BENCHMARK_CAPTURE(FileOrders, nearest_step_first, Arrival::NearestFirst)->Unit(benchmark::kMillisecond)
	->Iterations(3);
