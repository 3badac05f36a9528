// The replay viewer's jumps, on a busy recording (commanders on both sides
// giving orders all along): PageDown's 600 steps on against PageUp's 600
// back, which puts the match back to the nearest snapshot and plays on from
// it. A jump back that lands on a snapshot costs the restore alone; one that
// lands 599 steps past it costs the restore and 599 steps, the most it can
// cost while the snapshots keep their 600-step spacing. The counters give
// the board's pieces and what one snapshot holds. The match needs no display.

#include "content/DataDigest.h"
#include "commander/Commander.h"
#include "match/Match.h"
#include "screen/ReplayWatch.h"
#include "session/MatchSession.h"
#include "session/ReplayReader.h"
#include "session/ReplayRecorder.h"
#include "session/ReplaySnapshots.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {
	const std::string resources = std::string(VELMOR_SOURCE_DIR) + "/Resources";

	// Normal against normal, each guarding its king, up to 6,000 steps: made
	// once.
	const std::string &busyRecording()
	{
		static std::string text;
		if(!text.empty())
			return text;
		std::string problem;
		std::unique_ptr<Match> match = Match::load(21, problem, resources);
		if(!match)
			throw std::runtime_error(problem);
		MatchSession session(std::move(match));
		auto out = std::make_unique<std::ostringstream>();
		std::ostringstream *written = out.get();
		session.record(std::make_unique<ReplayRecorder>(session.match(), std::move(out), "bench",
			dataDigest(resources)));
		session.seatCommander(Side::White, Strength::Normal);
		session.seatCommander(Side::Black, Strength::Normal);
		for(int32_t i = 0; i < 6000 && session.running(); ++i)
			session.advance();
		session.recorder()->finish();
		text = written->str();
		return text;
	}

	// The recording watched as the game watches one, played to its end once
	// so that every snapshot is kept.
	struct Watching {
		std::unique_ptr<MatchSession> session;
		std::unique_ptr<ReplayWatch> viewer;
		int32_t lastStep = 0;

		Watching()
		{
			auto reader = std::make_unique<ReplayReader>(std::make_unique<std::istringstream>(busyRecording()),
				"bench");
			if(!reader->readHead())
				throw std::runtime_error(reader->problem());
			std::string problem;
			std::unique_ptr<Match> match = Match::load(reader->seed(), problem, resources);
			if(!match)
				throw std::runtime_error(problem);
			session.reset(new MatchSession(std::move(match)));
			session->watch(std::move(reader));
			viewer.reset(new ReplayWatch(*session));
			while(session->running())
				session->advance();
			lastStep = session->match().steps();
		}

		// A step on the snapshots' spacing, two jumps short of the end.
		int32_t middle() const { return (lastStep / ReplaySnapshots::interval - 2) * ReplaySnapshots::interval; }

		void counters(benchmark::State &state) const
		{
			const Match &match = session->match();
			state.counters["steps"] = lastStep;
			state.counters["live"] = match.liveCount(Side::White) + match.liveCount(Side::Black);
			const ReplaySnapshots &kept = *session->snapshots();
			const MatchState &last = kept.all().back().match;
			state.counters["snapshots"] = static_cast<double>(kept.size());
			state.counters["snapshot_kB"] = (sizeof(MatchState) + last.pieces.capacity() * sizeof(PieceRecord)
				+ last.freeSlots.capacity() * sizeof(int32_t)
				+ 2 * last.settings[0].capacity() * sizeof(SettingsRecord)) / 1024.0;
		}
	};

	// PageDown from a step on the spacing: 600 steps played.
	void BM_JumpForward(benchmark::State &state)
	{
		Watching watching;
		const int32_t from = watching.middle();
		for(auto _ : state)
		{
			state.PauseTiming();
			watching.session->goBack(from);
			state.ResumeTiming();
			watching.viewer->jumpForward();
		}
		if(watching.session->match().steps() != from + ReplayWatch::jumpSteps)
			state.SkipWithError("the jump forward did not land 600 steps on");
		watching.counters(state);
	}
	BENCHMARK(BM_JumpForward)->Unit(benchmark::kMillisecond);

	// PageUp 600 steps back, landing past the nearest snapshot by the
	// argument's steps: 0 (the restore alone) or 599 (the restore and the
	// most steps a jump back plays).
	void BM_JumpBack(benchmark::State &state)
	{
		Watching watching;
		const int32_t to = watching.middle() + static_cast<int32_t>(state.range(0));
		for(auto _ : state)
		{
			state.PauseTiming();
			watching.session->goBack(to);
			for(int32_t i = 0; i < ReplayWatch::jumpSteps; ++i)
				watching.session->advance();
			state.ResumeTiming();
			watching.viewer->jumpBack();
		}
		if(watching.session->match().steps() != to)
			state.SkipWithError("the jump back did not land 600 steps back");
		watching.counters(state);
	}
	BENCHMARK(BM_JumpBack)->Arg(0)->Arg(599)->Unit(benchmark::kMillisecond);
}
