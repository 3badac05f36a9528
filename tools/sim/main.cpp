// velmor-sim: plays matches without a window, so a balancing author can see
// what a change to the data set does to many matches at once. It links the
// match alone: no display, no graphics.

#include "ReplayRun.h"
#include "ResultMerge.h"
#include "SeatRun.h"
#include "SimOptions.h"

#include "content/ChessSet.h"
#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "match/Match.h"
#include "match/PieceDump.h"
#include "session/MatchSession.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
	// One finished match, as its line reports it.
	struct Outcome {
		MatchResult result = MatchResult::Running;
		std::string line;
	};

	// A line of output that did not reach its file (a full disk, a closed
	// pipe) must not end in success: a part of a tournament cut short would
	// otherwise be added up as if it were whole.
	bool printLine(const std::string &line)
	{
		std::cout << line << std::endl;
		if(std::cout)
			return true;
		std::cerr << "velmor-sim: cannot write to standard output" << std::endl;
		return false;
	}

	// Plays the seeds of a run on several threads: each thread takes the next
	// unplayed seed and plays it with a match and generator of its own. The
	// lines come out in seed order as soon as each is due, so the output is
	// the same whatever the number of threads.
	class Tournament {
	public:
		explicit Tournament(const SimOptions &options)
			: options(options)
		{
		}

		// False when the output could not be written.
		bool play(uint32_t threadCount)
		{
			std::vector<std::thread> threads;
			for(uint32_t t = 0; t < threadCount; ++t)
				threads.emplace_back([this] { work(); });
			const bool written = report();
			for(std::thread &thread : threads)
				thread.join();
			return written;
		}

		std::unique_ptr<MatchSession> lastMatch;
		uint32_t whiteWins = 0, blackWins = 0, draws = 0, unfinished = 0;

	private:
		// The commanders look right after each step, as in the game, White's
		// first.
		void play(MatchSession &session)
		{
			session.seatCommander(Side::White, options.white);
			session.seatCommander(Side::Black, options.black);
			for(int32_t i = 0; i < options.steps && session.running(); ++i)
				session.advance();
		}

		void work()
		{
			// Counted in 64 bits, so that taking the next seed after the last
			// of 4294967295 matches cannot wrap round to the first.
			for(uint64_t k = next++; k < options.matches && !stopping; k = next++)
			{
				const uint32_t seed = options.seed + static_cast<uint32_t>(k);
				std::string problem;
				std::unique_ptr<Match> loaded = Match::load(seed, problem);
				std::unique_ptr<MatchSession> session;
				Outcome outcome;
				if(loaded)
				{
					session.reset(new MatchSession(std::move(loaded)));
					play(*session);
					const Match &match = session->match();
					outcome.result = match.result();
					outcome.line = "seed=" + std::to_string(seed) + " step=" + std::to_string(match.steps())
						+ " white=" + std::to_string(match.liveCount(Side::White))
						+ " black=" + std::to_string(match.liveCount(Side::Black))
						+ " result=" + resultText(outcome.result);
				}
				std::lock_guard<std::mutex> lock(mutex);
				finished[static_cast<uint32_t>(k)] = outcome;
				if(k + 1 == options.matches)
					lastMatch = std::move(session);
				ready.notify_one();
			}
		}

		// Prints the lines in seed order. A match's outcome is kept only
		// until its line is printed, so the run's length costs no memory.
		bool report()
		{
			for(uint32_t k = 0; k < options.matches; ++k)
			{
				std::unique_lock<std::mutex> lock(mutex);
				ready.wait(lock, [&] { return finished.count(k) != 0; });
				const Outcome outcome = std::move(finished[k]);
				finished.erase(k);
				lock.unlock();

				if(outcome.result == MatchResult::WhiteWins)
					++whiteWins;
				else if(outcome.result == MatchResult::BlackWins)
					++blackWins;
				else if(outcome.result == MatchResult::Draw)
					++draws;
				else
					++unfinished;
				if(!printLine(outcome.line))
				{
					// The other threads finish the match they play and take
					// no other.
					stopping = true;
					return false;
				}
			}
			return true;
		}

	private:
		const SimOptions &options;
		std::map<uint32_t, Outcome> finished;
		std::atomic<uint64_t> next{0};
		std::atomic<bool> stopping{false};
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
		return printLine(merged.summary()) ? 0 : 1;
	}

	// Whether the dump would write over the replay it is asked to read.
	bool namesTheSameFile(const std::string &dump, const std::string &replay)
	{
		std::error_code error;
		return dump == replay || std::filesystem::equivalent(dump, replay, error);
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
	if(!options.mergeFiles.empty())
		return merge(options.mergeFiles);
	if(options.network())
		return playNetSeat(options);
	if(options.dataDigestAsked)
		return printLine(Fnv1a::hex(dataDigest())) ? 0 : 1;

	if(!options.replayFile.empty())
	{
		if(!options.dumpFile.empty() && options.dumpFile != "-"
			&& namesTheSameFile(options.dumpFile, options.replayFile))
		{
			std::cerr << "velmor-sim: --dump \"" << options.dumpFile << "\" would write over the replay it reads\n"
				<< SimOptions::usage();
			return 2;
		}
		// The dump is opened by the run once the replay has been played.
		return runReplay(options.replayFile, options.dumpFile);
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
	if(!tournament.play(std::min(threads, options.matches)))
		return 1;
	if(!printLine("matches=" + std::to_string(options.matches) + " white_wins="
		+ std::to_string(tournament.whiteWins) + " black_wins=" + std::to_string(tournament.blackWins)
		+ " draws=" + std::to_string(tournament.draws) + " unfinished=" + std::to_string(tournament.unfinished)))
		return 1;

	if(!options.dumpFile.empty())
	{
		std::ostream &out = dumpFile.is_open() ? static_cast<std::ostream &>(dumpFile) : std::cout;
		writeLivePieces(tournament.lastMatch->match(), out);
		out.flush();
		if(!out)
		{
			std::cerr << "velmor-sim: writing \"" << options.dumpFile << "\" failed" << std::endl;
			return 1;
		}
	}
	return 0;
}
