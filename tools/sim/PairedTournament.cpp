/*
 * Plays the matches on worker threads and reports them pair by pair on the thread that called run.
 * Workers draw match numbers from next and put each outcome into finished; run takes them out in
 * number order, waiting where one is not there yet. The mutex guards next, finished and stopping,
 * while the tally and the progress line are touched by run's thread alone and need no lock.
 */
#include "PairedTournament.h"

#include "MatchRun.h"
#include "ProgressLine.h"

#include "match/Match.h"
#include "session/MatchSession.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {
	// The steady clock does not jump when the system time is set, so the elapsed time stays right.
	double secondsNow()
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
	}
}

PairedTournament::PairedTournament(const Settings &settings, ProgressLine &progress)
	: settings(settings), progress(progress),
	sum(strengthName(settings.a), strengthName(settings.b), settings.steps)
{
	if(settings.sprt)
		sum.useSprt(*settings.sprt);
}

void PairedTournament::work()
{
	// Widened before doubling, so a large number of pairs cannot overflow 32 bits.
	const uint64_t total = 2 * static_cast<uint64_t>(settings.pairs);
	while(true)
	{
		uint64_t match = 0;
		{
			std::lock_guard<std::mutex> lock(mutex);
			if(stopping || next == total)
				return;
			match = next++;
		}
		// Match 2p plays the pair's seed with A as White, 2p + 1 with A as
		// Black.
		const bool aIsWhite = match % 2 == 0;
		// With firstSeed 10, match 5 gets seed 10 + 5 / 2 = 12 and, being odd, has A as Black.
		const uint32_t seed = settings.firstSeed + static_cast<uint32_t>(match / 2);
		std::string problem;
		std::unique_ptr<Match> loaded = Match::load(seed, problem);
		Played outcome;
		if(loaded)
		{
			MatchSession session(std::move(loaded));
			playMatch(session, aIsWhite ? settings.a : settings.b, aIsWhite ? settings.b : settings.a, settings.steps);
			outcome.result = session.match().result();
			outcome.steps = session.match().steps();
		}
		std::lock_guard<std::mutex> lock(mutex);
		// Stored even when the load failed, with the default outcome, because take would otherwise
		// wait for this number for ever.
		finished[match] = outcome;
		ready.notify_all();
	}
}

PairedTournament::Played PairedTournament::take(uint64_t match)
{
	std::unique_lock<std::mutex> lock(mutex);
	// The condition is tested before sleeping, so an outcome stored earlier is found without a new
	// signal.
	ready.wait(lock, [&] { return finished.count(match) != 0; });
	const Played outcome = finished[match];
	finished.erase(match);
	return outcome;
}

void PairedTournament::showProgress(uint64_t reported)
{
	ProgressFigures figures;
	figures.done = reported;
	figures.total = 2 * static_cast<uint64_t>(settings.pairs);
	figures.seconds = secondsNow() - startSeconds;
	figures.tournament = true;
	figures.player = sum.playerA();
	figures.wins = sum.wins();
	figures.losses = sum.losses();
	figures.draws = sum.draws() + sum.unfinished();
	figures.elo = sum.pentanomial().elo();
	progress.update(figures);
}

bool PairedTournament::run(const LineOut &out)
{
	startSeconds = secondsNow();
	std::vector<std::thread> threads;
	const uint64_t total = 2 * static_cast<uint64_t>(settings.pairs);
	// At least one thread and no more than there are matches: 0 becomes 1, and 8 threads for one
	// pair become 2.
	const uint64_t threadCount = std::min<uint64_t>(std::max(settings.threads, 1u), total);
	for(uint64_t t = 0; t < threadCount; ++t)
		threads.emplace_back([this] { work(); });
	showProgress(0);

	bool written = true;
	for(uint32_t p = 0; p < settings.pairs && written; ++p)
	{
		PairResult pair;
		pair.seed = settings.firstSeed + p;
		const Played white = take(2 * static_cast<uint64_t>(p));
		const Played black = take(2 * static_cast<uint64_t>(p) + 1);
		pair.asWhite = TournamentTally::outcomeFor(white.result, true);
		pair.asBlack = TournamentTally::outcomeFor(black.result, false);
		pair.whiteSteps = white.steps;
		pair.blackSteps = black.steps;
		sum.add(pair);
		progress.clear();
		written = out(TournamentTally::pairLine(pair));
		showProgress(2 * (static_cast<uint64_t>(p) + 1));
		if(settings.sprt && settings.sprt->verdict(sum.pentanomial()) != Sprt::Verdict::Continue)
			break;
	}
	{
		// The matches under way are finished and dropped: the test has
		// spoken, or the output is gone.
		std::lock_guard<std::mutex> lock(mutex);
		// The lock ends with this block, before the joins: a worker still needs the mutex to store
		// its last match and see the flag.
		stopping = true;
	}
	for(std::thread &thread : threads)
		thread.join();
	progress.clear();
	if(!written)
		return false;
	if(settings.sprt && !out(sum.sprtLine()))
		return false;
	return out(sum.summaryLine());
}
