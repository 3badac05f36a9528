// velmor-sim: plays matches without a window, so a balancing author can see
// what a change to the data set does to many matches at once. It links the
// match alone: no display, no graphics.

#include "PieceDump.h"
#include "ReplayRun.h"
#include "ResultMerge.h"
#include "SimOptions.h"

#include "commander/Commander.h"
#include "content/ChessSet.h"
#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "foundation/GameFolders.h"
#include "foundation/ResourcePaths.h"
#include "match/Match.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
	// One finished match, as its line reports it.
	struct Outcome {
		bool done = false;
		MatchResult result = MatchResult::Running;
		std::string line;
	};

	// Plays the seeds of a run on several threads: each thread takes the next
	// unplayed seed and plays it with a match and generator of its own. The
	// lines come out in seed order as soon as each is due, so the output is
	// the same whatever the number of threads.
	class Tournament {
	public:
		Tournament(const SimOptions &options)
			: options(options), outcomes(options.matches)
		{
		}

		void play(uint32_t threadCount)
		{
			std::vector<std::thread> threads;
			for(uint32_t t = 0; t < threadCount; ++t)
				threads.emplace_back([this] { work(); });
			report();
			for(std::thread &thread : threads)
				thread.join();
		}

		std::unique_ptr<Match> lastMatch;
		uint32_t whiteWins = 0, blackWins = 0, draws = 0, unfinished = 0;

	private:
		// The commanders look right after each step, as in the game, White's
		// first.
		void play(Match &match)
		{
			std::vector<std::unique_ptr<Commander>> commanders;
			if(options.white != Strength::None)
				commanders.emplace_back(new Commander(match, Side::White, options.white));
			if(options.black != Strength::None)
				commanders.emplace_back(new Commander(match, Side::Black, options.black));
			Order order;
			for(int32_t i = 0; i < options.steps && !match.over(); ++i)
			{
				match.step();
				for(const std::unique_ptr<Commander> &commander : commanders)
					if(commander->decide(order))
						match.apply(order);
			}
		}

		void work()
		{
			for(uint32_t k = next++; k < options.matches; k = next++)
			{
				const uint32_t seed = options.seed + k;
				std::string problem;
				std::unique_ptr<Match> match = Match::load(seed, problem);
				Outcome outcome;
				if(match)
				{
					play(*match);
					outcome.result = match->result();
					outcome.line = "seed=" + std::to_string(seed) + " step=" + std::to_string(match->steps())
						+ " white=" + std::to_string(match->liveCount(Side::White))
						+ " black=" + std::to_string(match->liveCount(Side::Black))
						+ " result=" + resultText(outcome.result);
				}
				std::lock_guard<std::mutex> lock(mutex);
				outcome.done = true;
				outcomes[k] = outcome;
				if(k + 1 == options.matches)
					lastMatch = std::move(match);
				ready.notify_one();
			}
		}

		void report()
		{
			for(uint32_t k = 0; k < options.matches; ++k)
			{
				std::unique_lock<std::mutex> lock(mutex);
				ready.wait(lock, [&] { return outcomes[k].done; });
				const Outcome outcome = outcomes[k];
				outcomes[k].line.clear();
				lock.unlock();

				if(outcome.result == MatchResult::WhiteWins)
					++whiteWins;
				else if(outcome.result == MatchResult::BlackWins)
					++blackWins;
				else if(outcome.result == MatchResult::Draw)
					++draws;
				else
					++unfinished;
				std::cout << outcome.line << std::endl;
			}
		}

	private:
		const SimOptions &options;
		std::vector<Outcome> outcomes;
		std::atomic<uint32_t> next{0};
		std::mutex mutex;
		std::condition_variable ready;
	};
}

namespace {
	// Adds up earlier runs' match lines; any file it cannot take whole stops
	// it, since a sum missing a part would mislead.
	int merge(const std::vector<std::string> &files)
	{
		ResultMerge merged;
		for(const std::string &file : files)
		{
			std::ifstream in(file);
			if(!in.is_open() || !merged.add(in, file))
			{
				std::cerr << "velmor-sim: " << (in.is_open() ? merged.problem() : "cannot read \"" + file + "\"")
					<< '\n' << SimOptions::usage();
				return 2;
			}
		}
		std::cout << merged.summary() << std::endl;
		return 0;
	}
}

int main(int argc, char **argv)
{
	SimOptions options;
	std::string error;
	if(!options.parse(std::vector<std::string>(argv + 1, argv + argc), error))
	{
		std::cerr << "velmor-sim: " << error << '\n' << SimOptions::usage();
		return 2;
	}
	if(options.helpAsked)
	{
		std::cout << SimOptions::usage();
		return 0;
	}
	// The game's data set: the working folder's Resources/, or the installed
	// one. Set before any thread reads it.
	ResourcePaths::useDataSet(GameFolders::forThisRun().resources());
	if(!options.mergeFiles.empty())
		return merge(options.mergeFiles);
	if(options.dataDigestAsked)
	{
		std::cout << Fnv1a::hex(dataDigest()) << std::endl;
		return 0;
	}

	std::ofstream dumpFile;
	if(!options.dumpFile.empty() && options.dumpFile != "-")
	{
		dumpFile.open(options.dumpFile, std::ios::trunc);
		if(!dumpFile)
		{
			std::cerr << "velmor-sim: cannot write \"" << options.dumpFile << "\"\n" << SimOptions::usage();
			return 2;
		}
	}

	if(!options.replayFile.empty())
	{
		std::ostream *dump = nullptr;
		if(!options.dumpFile.empty())
			dump = dumpFile.is_open() ? static_cast<std::ostream *>(&dumpFile) : &std::cout;
		return runReplay(options.replayFile, dump);
	}

	// The same readers and the same rule the game applies: a data set that
	// cannot make a match is refused before any match is played.
	std::string problem;
	if(!Match::load(options.seed, problem))
	{
		std::cerr << "velmor-sim: " << problem << std::endl;
		return 1;
	}

	uint32_t threads = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
	Tournament tournament(options);
	tournament.play(std::min(threads, options.matches));
	std::cout << "matches=" << options.matches << " white_wins=" << tournament.whiteWins
		<< " black_wins=" << tournament.blackWins << " draws=" << tournament.draws
		<< " unfinished=" << tournament.unfinished << std::endl;

	if(!options.dumpFile.empty())
	{
		std::ostream &out = dumpFile.is_open() ? static_cast<std::ostream &>(dumpFile) : std::cout;
		writeLivePieces(*tournament.lastMatch, out);
		out.flush();
		if(!out)
		{
			std::cerr << "velmor-sim: writing \"" << options.dumpFile << "\" failed" << std::endl;
			return 1;
		}
	}
	return 0;
}
