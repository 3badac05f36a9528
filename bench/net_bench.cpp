// A network match on loopback at the pace of play, 60 steps a second, both
// sides in this process as two games would run them: each frame hears the
// network, makes the steps due and sends what is due. Measured: how long an
// order takes from the moment it is given to the step it applies at, on the
// side that gave it and on the other; the bytes each side sends a second,
// as ENet counts them (UDP payloads) and with the 28 bytes of IP and UDP
// headers of each packet; and the network's work a frame. Real time: each
// case plays 20 seconds. And a rejoin of a crowded match: from the moment
// the player who left starts to join again to its first step. And what
// watchers cost the host: the same match watched by none, one or eight, the
// last of them joining halfway.
//
//   build/bench/velmor-bench --benchmark_filter='NetworkMatch|Rejoin|WatchedMatch'

#include "CrowdedBoard.h"

#include "content/DataDigest.h"
#include "match/Match.h"
#include "match/MatchObserver.h"
#include "net/Lockstep.h"
#include "net/NetConnection.h"
#include "net/NetMatch.h"
#include "net/NetProtocol.h"
#include "net/NetSeat.h"
#include "net/WatchSeat.h"
#include "session/MatchSession.h"
#include "session/SaveFile.h"
#include "session/SaveFormat.h"
#include "session/StepPace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {
	namespace fs = std::filesystem;
	using Clock = std::chrono::steady_clock;

	double millisecondsBetween(Clock::time_point from, Clock::time_point to)
	{
		return std::chrono::duration<double, std::milli>(to - from).count();
	}

	// When each order was applied on one side, by the left edge of its
	// cells, which tells the orders apart.
	class AppliedAt : public MatchObserver {
	public:
		void orderGiven(const Order &order) override { at[order.cells.left] = Clock::now(); }
		void stepMade() override {}

		std::map<int32_t, Clock::time_point> at;
	};

	struct Side_ {
		std::unique_ptr<MatchSession> session;
		std::unique_ptr<NetMatch> net;
		std::unique_ptr<StepPace> pace;
		AppliedAt applied;
		double workSeconds = 0;
		double worstFrameSeconds = 0;
		uint64_t frames = 0;
		// The time a step was due and the other side's declaration not in
		// yet: the match waited.
		double heldSeconds = 0;
		Clock::time_point heldSince = Clock::time_point::max();
	};

	MatchSession *start(Side_ &side, uint32_t seed, Side own)
	{
		std::string problem;
		side.session.reset(new MatchSession(Match::load(seed, problem)));
		side.session->seatPlayer(own);
		side.session->listen(&side.applied);
		return side.session.get();
	}

	// One frame of one side: the network heard, the steps due made, what is
	// due sent. Only the network's work is timed: not the steps, nor the
	// wait for the next frame.
	void frame(Side_ &side)
	{
		double work = 0;
		Clock::time_point begin = Clock::now();
		side.net->update(0);
		work += std::chrono::duration<double>(Clock::now() - begin).count();
		if(side.session && side.net->state() == NetMatch::State::Playing)
		{
			if(!side.pace)
			{
				side.pace.reset(new StepPace(NetProtocol::playingRate));
				side.pace->start();
			}
			while(side.pace->due() > 0 && !side.session->held())
			{
				side.session->advance();
				side.pace->stepMade();
			}
			const bool waiting = side.session->held() && side.pace->due() > 0;
			if(waiting && side.heldSince == Clock::time_point::max())
				side.heldSince = Clock::now();
			else if(!waiting && side.heldSince != Clock::time_point::max())
			{
				side.heldSeconds += std::chrono::duration<double>(Clock::now() - side.heldSince).count();
				side.heldSince = Clock::time_point::max();
			}
			if(waiting)
				side.pace->catchUpAtMost(side.net->lockstep()->delay());
			begin = Clock::now();
			side.net->sendDue();
			work += std::chrono::duration<double>(Clock::now() - begin).count();
		}
		side.workSeconds += work;
		side.worstFrameSeconds = std::max(side.worstFrameSeconds, work);
		++side.frames;
	}

	void NetworkMatch(benchmark::State &state)
	{
		const int32_t orderEvery = static_cast<int32_t>(state.range(0));
		const double seconds = 20;
		const fs::path previous = fs::current_path();
		fs::current_path(VELMOR_SOURCE_DIR);
		const uint64_t digest = dataDigest();

		for(auto _ : state)
		{
			Side_ sides[2];
			NetMatch::Terms terms;
			terms.seed = 3;
			sides[0].net = NetMatch::host("127.0.0.1", 0, terms, digest,
				[&](uint32_t seed, Side own) { return start(sides[0], seed, own); });
			sides[1].net = NetMatch::join("127.0.0.1", sides[0].net->port(), digest,
				[&](uint32_t seed, Side own) { return start(sides[1], seed, own); });
			while(!sides[0].pace || !sides[1].pace)
				for(Side_ &side : sides)
				{
					frame(side);
					std::this_thread::sleep_for(std::chrono::milliseconds(1));
				}

			// From here on, counted: the bytes, the orders, the work.
			const uint64_t bytesBefore[2] = {sides[0].net->connection()->bytesSent(),
				sides[1].net->connection()->bytesSent()};
			const uint64_t packetsBefore[2] = {sides[0].net->connection()->packetsSent(),
				sides[1].net->connection()->packetsSent()};
			for(Side_ &side : sides)
			{
				side.workSeconds = 0;
				side.frames = 0;
				side.heldSeconds = 0;
			}
			std::mt19937 random(5);
			std::map<int32_t, Clock::time_point> given;
			int32_t nextOrder = 0;
			int32_t lastOrderStep = 0;
			Clock::time_point giveAt = Clock::time_point::max();
			const Clock::time_point begin = Clock::now();
			while(Clock::now() - begin < std::chrono::duration<double>(seconds))
			{
				for(Side_ &side : sides)
					frame(side);
				// White gives an order at a moment drawn anywhere within a
				// step, every that many steps.
				const int32_t step = sides[0].session->match().steps();
				if(orderEvery > 0 && giveAt == Clock::time_point::max() && step >= lastOrderStep + orderEvery)
				{
					lastOrderStep = step;
					giveAt = Clock::now() + std::chrono::microseconds(random() % 16667);
				}
				if(Clock::now() >= giveAt)
				{
					++nextOrder;
					given[nextOrder] = Clock::now();
					sides[0].session->give(Order::select(Side::White, CellRect{nextOrder, 0, 1, 1}));
					sides[0].net->sendDue();
					giveAt = Clock::time_point::max();
				}
				// The next frame: when a step or the order falls due, or in a
				// millisecond while a side waits for the other.
				int64_t untilStep = 1000000;
				for(Side_ &side : sides)
					untilStep = std::min(untilStep, side.session->held() ? 1000 : side.pace->untilNext());
				const Clock::time_point wake = std::min(Clock::now() + std::chrono::microseconds(untilStep), giveAt);
				std::this_thread::sleep_until(std::min(wake, Clock::now() + std::chrono::milliseconds(17)));
			}
			const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
			state.SetIterationTime(elapsed);

			double sum[2] = {0, 0}, worst[2] = {0, 0};
			int counted = 0;
			for(const auto &[left, when] : given)
			{
				auto own = sides[0].applied.at.find(left);
				auto other = sides[1].applied.at.find(left);
				if(own == sides[0].applied.at.end() || other == sides[1].applied.at.end())
					continue;
				const double delays[2] = {millisecondsBetween(when, own->second), millisecondsBetween(when, other->second)};
				for(int k = 0; k < 2; ++k)
				{
					sum[k] += delays[k];
					worst[k] = std::max(worst[k], delays[k]);
				}
				++counted;
			}
			if(counted)
			{
				state.counters["delay_ms"] = sum[0] / counted;
				state.counters["delay_worst_ms"] = worst[0];
				state.counters["delay_other_side_ms"] = sum[1] / counted;
				state.counters["orders"] = counted;
			}
			const char *names[2] = {"host", "joiner"};
			for(int k = 0; k < 2; ++k)
			{
				const NetConnection &connection = *sides[k].net->connection();
				const double bytes = double(connection.bytesSent() - bytesBefore[k]) / elapsed;
				const double packets = double(connection.packetsSent() - packetsBefore[k]) / elapsed;
				state.counters[std::string(names[k]) + "_bytes_per_s"] = bytes;
				state.counters[std::string(names[k]) + "_wire_bytes_per_s"] = bytes + 28 * packets;
				state.counters[std::string(names[k]) + "_packets_per_s"] = packets;
				state.counters[std::string(names[k]) + "_work_us_per_frame"] =
					1e6 * sides[k].workSeconds / std::max<uint64_t>(1, sides[k].frames);
				state.counters[std::string(names[k]) + "_held_percent"] = 100 * sides[k].heldSeconds / elapsed;
			}
			state.counters["steps"] = sides[0].session->match().steps();
			state.counters["delay_steps"] = sides[0].net->lockstep()->delay();
			state.counters["round_trip_ms"] = sides[0].net->connection()->roundTrip();
			for(Side_ &side : sides)
				side.net.reset();
		}
		fs::current_path(previous);
	}
}

BENCHMARK(NetworkMatch)->ArgName("order_every")->Arg(0)->Arg(15)->Iterations(1)->UseManualTime()
	->Unit(benchmark::kSecond);

namespace {
	// The match above, White giving an order every 15 steps, watched by that
	// many headless watchers on loopback, all but the last from the start
	// and the last from halfway. Measured on the host: its network work a
	// frame (the watchers' share of it among it), its worst frame (the one
	// that sends the late watcher its save), the bytes it sends a second;
	// and whether the players ever waited, and how far the watchers were
	// behind at the end. Real time: 10 seconds a case.
	void WatchedMatch(benchmark::State &state)
	{
		const int watchers = static_cast<int>(state.range(0));
		const double seconds = 10;
		const fs::path previous = fs::current_path();
		fs::current_path(VELMOR_SOURCE_DIR);
		const uint64_t digest = dataDigest();
		WatchSeat::Settings watching;
		watching.dataDigest = digest;

		for(auto _ : state)
		{
			Side_ sides[2];
			NetMatch::Terms terms;
			terms.seed = 3;
			sides[0].net = NetMatch::host("127.0.0.1", 0, terms, digest,
				[&](uint32_t seed, Side own) { return start(sides[0], seed, own); });
			const uint16_t port = sides[0].net->port();
			sides[1].net = NetMatch::join("127.0.0.1", port, digest,
				[&](uint32_t seed, Side own) { return start(sides[1], seed, own); });
			std::vector<std::unique_ptr<WatchSeat>> seats;
			for(int i = 0; i + 1 < watchers; ++i)
				seats.push_back(WatchSeat::watch("127.0.0.1", port, watching));
			auto allWatch = [&] {
				for(const std::unique_ptr<WatchSeat> &seat : seats)
					if(!seat->watcher().watching())
						return false;
				return true;
			};
			while(!sides[0].pace || !sides[1].pace || !allWatch())
			{
				for(Side_ &side : sides)
					frame(side);
				for(std::unique_ptr<WatchSeat> &seat : seats)
					seat->turn(0);
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}

			const uint64_t bytesBefore = sides[0].net->connection()->bytesSent();
			for(Side_ &side : sides)
			{
				side.workSeconds = 0;
				side.worstFrameSeconds = 0;
				side.frames = 0;
				side.heldSeconds = 0;
			}
			int32_t nextOrder = 0;
			int32_t lastOrderStep = 0;
			bool lateJoined = watchers == 0;
			const Clock::time_point begin = Clock::now();
			while(Clock::now() - begin < std::chrono::duration<double>(seconds))
			{
				if(!lateJoined && Clock::now() - begin >= std::chrono::duration<double>(seconds / 2))
				{
					seats.push_back(WatchSeat::watch("127.0.0.1", port, watching));
					lateJoined = true;
				}
				for(Side_ &side : sides)
					frame(side);
				for(std::unique_ptr<WatchSeat> &seat : seats)
					seat->turn(0);
				const int32_t step = sides[0].session->match().steps();
				if(step >= lastOrderStep + 15)
				{
					lastOrderStep = step;
					sides[0].session->give(Order::select(Side::White, CellRect{++nextOrder, 0, 1, 1}));
				}
				int64_t untilStep = 1000000;
				for(Side_ &side : sides)
					untilStep = std::min(untilStep, side.session->held() ? 1000 : side.pace->untilNext());
				std::this_thread::sleep_for(std::chrono::microseconds(std::clamp<int64_t>(untilStep, 0, 1000)));
			}
			const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
			state.SetIterationTime(elapsed);

			const Side_ &host = sides[0];
			state.counters["host_work_us_per_frame"] = 1e6 * host.workSeconds / std::max<uint64_t>(1, host.frames);
			state.counters["host_worst_frame_ms"] = 1e3 * host.worstFrameSeconds;
			state.counters["host_bytes_per_s"] = double(host.net->connection()->bytesSent() - bytesBefore) / elapsed;
			state.counters["host_held_percent"] = 100 * sides[0].heldSeconds / elapsed;
			state.counters["joiner_held_percent"] = 100 * sides[1].heldSeconds / elapsed;
			int32_t behind = 0;
			for(const std::unique_ptr<WatchSeat> &seat : seats)
				behind = std::max(behind, seat->session() ? host.session->match().steps()
					- seat->session()->match().steps() : host.session->match().steps());
			state.counters["watchers_most_steps_behind"] = behind;
			state.counters["watchers"] = static_cast<double>(sides[0].net->watcherCount());
			state.counters["steps"] = host.session->match().steps();
			seats.clear();
			for(Side_ &side : sides)
				side.net.reset();
		}
		fs::current_path(previous);
	}
}

BENCHMARK(WatchedMatch)->ArgName("watchers")->Arg(0)->Arg(1)->Arg(8)->Iterations(1)->UseManualTime()
	->Unit(benchmark::kSecond);

namespace {
	// A rejoin on loopback of a match of 16,000 live pieces, hard against
	// hard at the pace of play: the host's player leaves, and the time is
	// taken from the moment the player starts to join again (its connection
	// made, the host's save sent, checked and loaded, the lockstep linked)
	// to the first step it plays. Real time; the save's bytes as counted.
	void Rejoin(benchmark::State &state)
	{
		const fs::path previous = fs::current_path();
		fs::current_path(VELMOR_SOURCE_DIR);
		const uint64_t digest = dataDigest();
		// The player's rejoin token is kept out of the source folder.
		const fs::path tokens = fs::temp_directory_path() / "velmor-bench-rejoin";
		for(auto _ : state)
		{
			std::string problem;
			std::unique_ptr<Match> match = Match::load(5, problem);
			Match &board = *match;
			std::unique_ptr<MatchSession> played(new MatchSession(std::move(match)));
			played->seatCommander(Side::White, Strength::Hard);
			played->seatCommander(Side::Black, Strength::Hard);
			for(int i = 0; i < 60; ++i)
				played->advance();
			// Crowded last, so that the board still holds 16,000 when the
			// player leaves a step later.
			crowdBoard(board, 16000);
			LoadedSave saved = loadSaveText(SaveFormat::text(*played, SaveView(), digest), "bench", "Resources");
			if(!saved.session)
			{
				state.SkipWithError(saved.problem.c_str());
				break;
			}
			NetMatch::Terms terms;
			terms.seed = 5;
			terms.rejoinSeconds = 60;
			terms.save = SaveFormat::text(*saved.session, saved.view, digest);
			NetSeat::Settings settings;
			settings.strength = Strength::Hard;
			settings.dataDigest = digest;
			settings.tokenFolder = tokens.string() + "/";
			std::unique_ptr<NetSeat> host = NetSeat::host("127.0.0.1", 0, terms, settings, std::move(saved));
			std::unique_ptr<NetSeat> first = NetSeat::join("127.0.0.1", host->match().port(), settings);
			while(!first->session() || first->session()->match().steps() < 61)
			{
				host->turn(1);
				first->turn(1);
			}
			first->leave();
			first.reset();
			while(!host->match().awaitingRejoin())
				host->turn(1);
			const int32_t stoodAt = host->session()->match().steps();

			const Clock::time_point begin = Clock::now();
			std::unique_ptr<NetSeat> again = NetSeat::join("127.0.0.1", host->match().port(), settings);
			while(!again->session() || again->session()->match().steps() <= stoodAt)
			{
				host->turn(0);
				again->turn(0);
			}
			const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
			state.SetIterationTime(elapsed);
			state.counters["rejoin_ms"] = elapsed * 1000;
			state.counters["live"] = again->session()->match().liveCount(Side::White)
				+ again->session()->match().liveCount(Side::Black);
			state.counters["save_bytes"] = static_cast<double>(SaveFormat::text(*host->session(), SaveView(),
				digest).size());
		}
		fs::current_path(previous);
		std::error_code ignored;
		fs::remove_all(tokens, ignored);
	}
}

BENCHMARK(Rejoin)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
