// velmor-sim: plays matches without a window, so a balancing author can see
// what a change to the data set does to many matches at once, and plays one
// side of a match over the network. It links the match and the network
// alone: no display, no graphics.

#include "MatchRun.h"
#include "PairedTournament.h"
#include "ProgressLine.h"
#include "ReplayRun.h"
#include "ResultMerge.h"
#include "SaveRun.h"
#include "SeatRun.h"
#include "SimOptions.h"
#include "StatsCsv.h"
#include "TableFile.h"
#include "TournamentMerge.h"

#include "content/ChessSet.h"
#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "foundation/GameFolders.h"
#include "foundation/ResourcePaths.h"
#include "match/Match.h"
#include "match/MatchStats.h"
#include "match/PieceDump.h"
#include "session/MatchSession.h"

#include <algorithm>
#include <atomic>
#include <chrono>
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
		Tournament(const SimOptions &options, ProgressLine &progress)
			: options(options), progress(progress)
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
		// The last match's record, with --stats.
		std::unique_ptr<MatchStats> lastStats;
		uint32_t whiteWins = 0, blackWins = 0, draws = 0, unfinished = 0;

	private:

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
				std::unique_ptr<MatchStats> stats;
				Outcome outcome;
				if(loaded)
				{
					session.reset(new MatchSession(std::move(loaded)));
					if(!options.statsFile.empty())
						stats.reset(new MatchStats(session->match()));
					playMatch(*session, options.white, options.black, options.steps, stats.get());
					const Match &match = session->match();
					outcome.result = match.result();
					outcome.line = matchLine(match);
				}
				std::lock_guard<std::mutex> lock(mutex);
				finished[static_cast<uint32_t>(k)] = outcome;
				if(k + 1 == options.matches)
				{
					lastMatch = std::move(session);
					lastStats = std::move(stats);
				}
				ready.notify_one();
			}
		}

		// Prints the lines in seed order. A match's outcome is kept only
		// until its line is printed, so the run's length costs no memory.
		bool report()
		{
			const auto start = std::chrono::steady_clock::now();
			ProgressFigures figures;
			figures.total = options.matches;
			progress.update(figures);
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
				progress.clear();
				if(!printLine(outcome.line))
				{
					// The other threads finish the match they play and take
					// no other.
					stopping = true;
					return false;
				}
				figures.done = k + 1;
				figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
				progress.update(figures);
			}
			progress.clear();
			return true;
		}

	private:
		const SimOptions &options;
		ProgressLine &progress;
		std::map<uint32_t, Outcome> finished;
		std::atomic<uint64_t> next{0};
		std::atomic<bool> stopping{false};
		std::mutex mutex;
		std::condition_variable ready;
	};
}

namespace {
	// Adds up paired tournaments played apart, as merge() adds up matches.
	int mergeTournaments(const std::vector<std::string> &files)
	{
		TournamentMerge merged;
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
		for(const std::string &line : merged.lines())
			if(!printLine(line))
				return 1;
		return 0;
	}

	// Adds up earlier runs' match lines; any file it cannot take whole stops
	// it, since a sum missing a part would mislead.
	int merge(const std::vector<std::string> &files)
	{
		// Tournaments print pair lines from their first line on.
		std::string first;
		std::ifstream peek(files.front());
		if(std::getline(peek, first) && first.compare(0, 5, "pair=") == 0)
			return mergeTournaments(files);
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

	uint32_t threadsFor(const SimOptions &options)
	{
		return options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
	}

	// The same readers and the same rule the game applies: a data set that
	// cannot make a match is refused before any match is played.
	bool dataMakesAMatch(const SimOptions &options)
	{
		std::string problem;
		if(Match::load(options.seed, problem))
			return true;
		std::cerr << "velmor-sim: " << problem << std::endl;
		return false;
	}

	// Plays the matches from seeds, then writes the tables asked for.
	int playMatches(const SimOptions &options)
	{
		TableFile dump(options.dumpFile), stats(options.statsFile);
		for(TableFile *table : {&dump, &stats})
			if(!table->open())
			{
				std::cerr << "velmor-sim: cannot write \"" << table->name() << "\"\n" << SimOptions::usage();
				return 2;
			}
		if(!dataMakesAMatch(options))
			return 1;

		ProgressLine progress(std::cerr, options.matches > 1 && ProgressLine::standardErrorIsTerminal(),
			ProgressLine::terminalColumns());
		Tournament tournament(options, progress);
		if(!tournament.play(std::min(threadsFor(options), options.matches)))
			return 1;
		if(!printLine("matches=" + std::to_string(options.matches) + " white_wins="
			+ std::to_string(tournament.whiteWins) + " black_wins=" + std::to_string(tournament.blackWins)
			+ " draws=" + std::to_string(tournament.draws) + " unfinished=" + std::to_string(tournament.unfinished)))
			return 1;

		// The pieces first, then the record.
		if(!dump.write([&](std::ostream &out) { writeLivePieces(tournament.lastMatch->match(), out); }))
		{
			std::cerr << "velmor-sim: writing \"" << dump.name() << "\" failed" << std::endl;
			return 1;
		}
		if(!stats.write([&](std::ostream &out) { writeStats(*tournament.lastStats, out); }))
		{
			std::cerr << "velmor-sim: writing \"" << stats.name() << "\" failed" << std::endl;
			return 1;
		}
		// Saved where it stopped, after its tables.
		if(!options.saveFile.empty() && !saveSession(*tournament.lastMatch, options.saveFile))
			return 1;
		return 0;
	}

	// Plays A against B in pairs of matches, a seed with each colour.
	int playTournament(const SimOptions &options)
	{
		if(!dataMakesAMatch(options))
			return 1;
		const uint32_t threads = threadsFor(options);
		PairedTournament::Settings settings;
		settings.a = options.playerA;
		settings.b = options.playerB;
		settings.firstSeed = options.seed;
		settings.pairs = options.pairs;
		settings.steps = options.steps;
		settings.threads = threads;
		if(options.sprt)
			settings.sprt = Sprt(options.sprtElo0, options.sprtElo1, options.sprtAlpha, options.sprtBeta);
		ProgressLine progress(std::cerr, ProgressLine::standardErrorIsTerminal(), ProgressLine::terminalColumns());
		PairedTournament tournament(settings, progress);
		return tournament.run(printLine) ? 0 : 1;
	}

	// Whether a table would write over the replay it is asked to read.
	bool namesTheSameFile(const std::string &table, const std::string &replay)
	{
		std::error_code error;
		return table == replay || std::filesystem::equivalent(table, replay, error);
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
	if(options.watching)
		return watchNetMatch(options);
	if(options.network())
		return playNetSeat(options);
	if(options.dataDigestAsked)
		return printLine(Fnv1a::hex(dataDigest())) ? 0 : 1;
	if(!options.checkSaveFile.empty())
		return runCheckSave(options.checkSaveFile);
	if(!options.loadFile.empty())
	{
		const std::pair<const char *, std::string> tables[] = {{"--dump", options.dumpFile},
			{"--stats", options.statsFile}};
		for(const auto &table : tables)
			if(!table.second.empty() && table.second != "-" && namesTheSameFile(table.second, options.loadFile))
			{
				std::cerr << "velmor-sim: " << table.first << " \"" << table.second
					<< "\" would write over the save it reads\n" << SimOptions::usage();
				return 2;
			}
		return runLoad(options.loadFile, options.steps, options.saveFile, options.dumpFile, options.statsFile);
	}

	if(!options.replayFile.empty())
	{
		const std::pair<const char *, std::string> tables[] = {{"--dump", options.dumpFile},
			{"--stats", options.statsFile}};
		for(const auto &table : tables)
			if(!table.second.empty() && table.second != "-" && namesTheSameFile(table.second, options.replayFile))
			{
				std::cerr << "velmor-sim: " << table.first << " \"" << table.second
					<< "\" would write over the replay it reads\n" << SimOptions::usage();
				return 2;
			}
		// The tables are opened by the run once the replay has been played.
		return runReplay(options.replayFile, options.dumpFile, options.statsFile);
	}

	if(options.tournament)
		return playTournament(options);
	return playMatches(options);
}
