// The cost of a save: writing and reading back a match of 16,000 live pieces
// (the text alone, and the whole file with its flush and rename), and
// loading the saves of a match 2,000 and 200,000 steps long: a load reads
// the state whole and replays nothing, so the length of a match costs only
// the lines of its history. Since a long match holds more pieces, the short
// one is also loaded crowded to as many as the long one holds: the same
// state's size, a hundredth of the length. And what a network match keeps
// every 60 steps to write such a save if it falls out of sync; and the
// memory a load takes at its height beside what it leaves, for saves of a
// crowded board, of a long match, of many orders and of a line far over the
// limit. The match needs no display.

#include "AllocationCounter.h"
#include "CrowdedBoard.h"

#include "board/Board.h"
#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "foundation/WholeFile.h"
#include "match/Match.h"
#include "match/MatchSetup.h"
#include "match/StateHash.h"
#include "net/OutOfSyncSave.h"
#include "session/MatchSession.h"
#include "session/SaveFile.h"
#include "session/SaveFormat.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {
	namespace fs = std::filesystem;

	const std::string resources = std::string(VELMOR_SOURCE_DIR) + "/Resources";

	// A match of 16,000 live pieces that has run a second, the selections
	// and destinations of an order among them.
	std::unique_ptr<MatchSession> crowdedSession()
	{
		std::string problem;
		std::unique_ptr<Match> match = Match::load(1, problem, resources);
		if(!match)
			throw std::runtime_error(problem);
		crowdBoard(*match, 16000);
		std::unique_ptr<MatchSession> session(new MatchSession(std::move(match)));
		session->seatPlayer(Side::White);
		session->give(Order::select(Side::White, CellRect{200, 0, 100, 280}));
		session->give(Order::send(Side::White, CellRect{0, 0, 10, 10}));
		for(int i = 0; i < 60; ++i)
			session->advance();
		return session;
	}

	// A match played so many steps as a player might, a selection and an
	// order every 60 steps, its kings kept from falling so that it lasts;
	// then crowded by hand to so many live pieces, when asked.
	std::string playedSave(int32_t steps, int crowdTo = 0)
	{
		std::string problem;
		std::unique_ptr<Match> match = Match::load(3, problem, resources);
		if(!match)
			throw std::runtime_error(problem);
		const PieceType &king = *match->chessSet()[Match::kingType];
		MatchSetup(*match).editSettings(Side::White, king).blockChance = 100;
		MatchSetup(*match).editSettings(Side::Black, king).blockChance = 100;
		MatchSession session(*match);
		session.seatPlayer(Side::White);
		for(int32_t step = 0; step < steps; ++step)
		{
			if(step % 60 == 0)
			{
				const int32_t x = 200 + step / 60 % 150;
				session.give(Order::select(Side::White, CellRect{x, 0, 50, 280}));
				session.give(Order::send(Side::White, CellRect{(step / 60 * 37) % 390, (step / 60 * 53) % 270, 10, 10}));
			}
			session.advance();
		}
		crowdBoard(*match, crowdTo);
		return SaveFormat::text(session, SaveView(), dataDigest(resources));
	}

	// A match of many orders: 50 a step for 6,000 steps, given while it
	// runs, as a hand at a flood of clicks would; its history is most of
	// its save, some 10 MB.
	std::string ordersSave()
	{
		std::string problem;
		std::unique_ptr<Match> match = Match::load(3, problem, resources);
		if(!match)
			throw std::runtime_error(problem);
		MatchSession session(std::move(match));
		session.seatPlayer(Side::White);
		for(int32_t step = 0; step < 6000; ++step)
		{
			for(int k = 0; k < 25; ++k)
			{
				session.give(Order::select(Side::White, CellRect{200 + k, step % 280, 50, 100}));
				session.give(Order::send(Side::White, CellRect{k * 11, step % 270, 10, 10}));
			}
			session.advance();
		}
		return SaveFormat::text(session, SaveView(), dataDigest(resources));
	}

	// The save with its money line made 32 MB long and the checksum made
	// anew: one line far over the limit, which loading refuses.
	std::string longLineSave(const std::string &save)
	{
		std::string text = save.substr(0, save.rfind("checksum "));
		const size_t money = text.find("\nmoney ") + 1;
		std::string line = "money 1";
		line.reserve(32u << 20);
		while(line.size() < (32u << 20))
			line += " 1";
		text.replace(money, text.find('\n', money) - money, line);
		Fnv1a checksum;
		checksum.addBytes(text.data(), text.size());
		return text + "checksum " + Fnv1a::hex(checksum.value()) + "\n";
	}

	std::string textOf(const MatchSession &session)
	{
		return SaveFormat::text(session, SaveView(), dataDigest(resources));
	}

	// The saves the load benchmarks read, made once.
	const std::string &saveOf(const std::string &name)
	{
		static std::map<std::string, std::string> made;
		auto found = made.find(name);
		if(found != made.end())
			return found->second;
		std::string text;
		if(name == "crowded")
			text = textOf(*crowdedSession());
		else if(name == "2000")
			text = playedSave(2000);
		else if(name == "200000")
			text = playedSave(200000);
		else if(name == "orders")
			text = ordersSave();
		else if(name == "long-line")
			text = longLineSave(saveOf("2000"));
		else if(name == "2000-crowded")
		{
			// As many live pieces as the long match holds.
			const std::string &longer = saveOf("200000");
			LoadedSave loaded = loadSaveText(longer, "bench", resources);
			const Match &match = loaded.session->match();
			text = playedSave(2000, match.liveCount(Side::White) + match.liveCount(Side::Black));
		}
		return made[name] = text;
	}

	int64_t lineCount(const std::string &text, const std::string &key)
	{
		const std::string::size_type at = text.find("\n" + key + " ");
		return std::atoll(text.c_str() + at + key.size() + 2);
	}

	void countersOf(benchmark::State &state, const std::string &text)
	{
		state.counters["bytes"] = static_cast<double>(text.size());
		LoadedSave loaded = loadSaveText(text, "bench", resources);
		if(!loaded.session)
			return;
		const Match &match = loaded.session->match();
		state.counters["steps"] = match.steps();
		state.counters["live"] = match.liveCount(Side::White) + match.liveCount(Side::Black);
		state.counters["records"] = static_cast<double>(match.pieces().size());
		state.counters["history"] = static_cast<double>(lineCount(text, "history"));
		state.counters["bytes"] = static_cast<double>(text.size());
	}

	// The save's text of a match of 16,000 live pieces, in memory.
	void BM_SaveText(benchmark::State &state)
	{
		std::unique_ptr<MatchSession> session = crowdedSession();
		const uint64_t digest = dataDigest(resources);
		for(auto _ : state)
			benchmark::DoNotOptimize(SaveFormat::text(*session, SaveView(), digest));
		countersOf(state, textOf(*session));
	}
	BENCHMARK(BM_SaveText)->Unit(benchmark::kMillisecond);

	// What a network match keeps of itself every 60 steps, in case the
	// other machine's hash of the step differs: the match's and the
	// session's state (not the save's text), kept and then forgotten once
	// the hashes agree, as the lockstep does. Per frame at one step a
	// frame: the time over 60. The text, written only out of sync, is
	// BM_SaveText's.
	void BM_OutOfSyncKeep(benchmark::State &state)
	{
		std::unique_ptr<MatchSession> session = crowdedSession();
		const uint64_t hash = stateHash(session->match());
		OutOfSyncSave save;
		for(auto _ : state)
		{
			save.keep(*session, hash);
			save.forgetUpTo(session->match().steps());
		}
		state.counters["live"] = session->match().liveCount(Side::White) + session->match().liveCount(Side::Black);
	}
	BENCHMARK(BM_OutOfSyncKeep)->Unit(benchmark::kMillisecond);

	// The whole save as F5 makes it: the text, the data set's digest, the
	// file beside the name flushed to the disk and renamed over it.
	void BM_SaveFile(benchmark::State &state)
	{
		std::unique_ptr<MatchSession> session = crowdedSession();
		const fs::path folder = fs::temp_directory_path() / ("velmor-bench-save-" + std::to_string(getpid()));
		fs::create_directories(folder);
		const fs::path previous = fs::current_path();
		fs::current_path(VELMOR_SOURCE_DIR);
		const std::string path = (folder / "bench.velmor-save").string();
		for(auto _ : state)
			if(!writeSave(*session, path))
				state.SkipWithError("the save could not be written");
		fs::current_path(previous);
		fs::remove_all(folder);
		countersOf(state, textOf(*session));
	}
	BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);

	// A save loaded from its text: checked whole, its match and session made
	// and its state hash compared; the data set read as the game reads it.
	void BM_Load(benchmark::State &state, const std::string &name)
	{
		const std::string &text = saveOf(name);
		for(auto _ : state)
		{
			LoadedSave loaded = loadSaveText(text, "bench", resources);
			if(!loaded.session)
				state.SkipWithError(loaded.problem.c_str());
			benchmark::DoNotOptimize(loaded.session);
		}
		countersOf(state, text);
	}
	BENCHMARK_CAPTURE(BM_Load, crowded16000, std::string("crowded"))->Unit(benchmark::kMillisecond);
	BENCHMARK_CAPTURE(BM_Load, steps2000, std::string("2000"))->Unit(benchmark::kMillisecond);
	BENCHMARK_CAPTURE(BM_Load, steps200000, std::string("200000"))->Unit(benchmark::kMillisecond);
	BENCHMARK_CAPTURE(BM_Load, steps2000crowded, std::string("2000-crowded"))->Unit(benchmark::kMillisecond);

	// The same load from the file, read whole first.
	void BM_LoadFile(benchmark::State &state)
	{
		const std::string &text = saveOf("crowded");
		const fs::path file = fs::temp_directory_path() / ("velmor-bench-load-" + std::to_string(getpid()));
		{
			const fs::path previous = fs::current_path();
			fs::current_path(VELMOR_SOURCE_DIR);
			if(!writeSave(*loadSaveText(text, "bench", resources).session, file.string()))
				state.SkipWithError("the save could not be written");
			fs::current_path(previous);
		}
		for(auto _ : state)
		{
			LoadedSave loaded = loadSave(file.string(), resources);
			if(!loaded.session)
				state.SkipWithError(loaded.problem.c_str());
			benchmark::DoNotOptimize(loaded.session);
		}
		fs::remove(file);
		countersOf(state, text);
	}
	BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

	// The memory a load takes at its height beside what the loaded match and
	// session hold once it is done, as a share of the file's size (the
	// goal: at most 2), read from the file as F9 reads it. Every block the
	// load allocates is counted, the data set read again included.
	void BM_LoadMemory(benchmark::State &state, const std::string &name)
	{
		const std::string &text = saveOf(name);
		const fs::path file = fs::temp_directory_path() / ("velmor-bench-memory-" + std::to_string(getpid()));
		std::string reason;
		if(!WholeFile::write(file.string(), text, reason))
			state.SkipWithError(reason.c_str());
		long peak = 0, held = 0;
		for(auto _ : state)
		{
			const long before = resetAllocationPeak();
			LoadedSave loaded = loadSave(file.string(), resources);
			if(!loaded.session && name != "long-line")
				state.SkipWithError(loaded.problem.c_str());
			held = allocatedBytes.load() - before;
			peak = peakAllocatedBytes.load() - before;
			benchmark::DoNotOptimize(loaded.session);
		}
		fs::remove(file);
		countersOf(state, text);
		state.counters["heldMB"] = static_cast<double>(held) / (1 << 20);
		state.counters["peakMB"] = static_cast<double>(peak) / (1 << 20);
		const double beside = static_cast<double>(peak - held) / static_cast<double>(text.size());
		state.counters["beside"] = beside;
		if(beside > 2)
			state.SkipWithError("the load took more than twice the save's size beside what it left");
	}
	BENCHMARK_CAPTURE(BM_LoadMemory, crowded16000, std::string("crowded"))->Unit(benchmark::kMillisecond);
	BENCHMARK_CAPTURE(BM_LoadMemory, steps200000, std::string("200000"))->Unit(benchmark::kMillisecond);
	BENCHMARK_CAPTURE(BM_LoadMemory, steps2000crowded, std::string("2000-crowded"))->Unit(benchmark::kMillisecond);
	BENCHMARK_CAPTURE(BM_LoadMemory, orders300000, std::string("orders"))->Unit(benchmark::kMillisecond);
	// Refused: the memory a refusal takes.
	BENCHMARK_CAPTURE(BM_LoadMemory, longLine32MB, std::string("long-line"))->Unit(benchmark::kMillisecond);
}
