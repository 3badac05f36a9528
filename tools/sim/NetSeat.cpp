/*
 * Plays one seat of a match between two machines, from connecting to the exit status. NetMatch
 * hosts or joins and calls the starter once it needs a match; the starter builds the session,
 * which stays owned here while NetMatch gets a plain pointer. The main loop then alternates
 * between serving the network and making the steps that StepPace says are due. After the loop the
 * seat leaves, tells what went wrong if anything did, and prints the result line and the optional
 * dump.
 */
#include "NetSeat.h"

#include "SimOptions.h"

#include "content/DataDigest.h"
#include "match/Match.h"
#include "match/PieceDump.h"
#include "match/ReplayRecorder.h"
#include "net/Lockstep.h"
#include "net/NetMatch.h"
#include "net/NetProtocol.h"
#include "session/MatchSession.h"
#include "session/StepPace.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>

namespace {
	const char *sideName(Side side)
	{
		return side == Side::White ? "White" : "Black";
	}

	std::string matchLine(const Match &match)
	{
		return "seed=" + std::to_string(match.seed()) + " step=" + std::to_string(match.steps())
			+ " white=" + std::to_string(match.liveCount(Side::White))
			+ " black=" + std::to_string(match.liveCount(Side::Black)) + " result=" + resultText(match.result());
	}

	bool writeDump(const Match &match, const std::string &file)
	{
		std::ofstream out;
		if(file != "-")
			out.open(file, std::ios::trunc);
		std::ostream &dump = out.is_open() ? out : std::cout;
		writeLivePieces(match, dump);
		// Flushed before the test, so that a write failing late, out of the buffer, is counted
		// too.
		dump.flush();
		return static_cast<bool>(dump);
	}
}

int playNetSeat(const SimOptions &options)
{
	// Only this seat's strength matters; no commander is seated here for the other side.
	const Strength level = options.seatSide == Side::White ? options.white : options.black;
	std::unique_ptr<MatchSession> session;
	std::string problem;
	bool wrongSide = false;
	// Captures the locals above by reference, so they must outlive net. They do: net is declared
	// after them and is destroyed first.
	NetMatch::Starter starter = [&](uint32_t seed, Side side) -> MatchSession * {
		if(side != options.seatSide)
		{
			// A null return also stands for a failed load; the flag tells the two apart when the
			// message is chosen at the end.
			wrongSide = true;
			return nullptr;
		}
		std::unique_ptr<Match> match = Match::load(seed, problem);
		if(!match)
			return nullptr;
		session.reset(new MatchSession(std::move(match)));
		session->seatCommander(side, level);
		if(!options.recordFile.empty())
		{
			std::unique_ptr<ReplayRecorder> recorder = ReplayRecorder::toFile(session->match(), options.recordFile,
				dataDigest());
			if(!recorder)
				std::cerr << "velmor-sim: cannot write \"" << options.recordFile << "\"; the match is not recorded"
					<< std::endl;
			// The recorder is null here if its file could not be opened; the match is still
			// played, and the end of the function checks before finishing it.
			session->record(std::move(recorder));
		}
		return session.get();
	};

	std::unique_ptr<NetMatch> net;
	if(options.hosting)
	{
		NetMatch::Terms terms;
		terms.seed = options.seed;
		terms.hostSide = options.seatSide;
		terms.rate = NetProtocol::playingRate * options.speed;
		terms.lastStep = options.steps;
		net = NetMatch::host(options.address, options.port, terms, dataDigest(), starter);
	}
	else
		net = NetMatch::join(options.address, options.port, dataDigest(), starter);
	if(net->state() == NetMatch::State::Failed)
	{
		std::cerr << "velmor-sim: " << net->notice() << std::endl;
		return 1;
	}
	std::cerr << net->notice() << std::endl;

	std::unique_ptr<StepPace> pace;
	std::string refusal;
	while(net->playing() || net->state() == NetMatch::State::Waiting
		|| net->state() == NetMatch::State::Connecting)
	{
		// Waits for the network until the next step falls due.
		const int64_t wait = pace ? std::clamp<int64_t>((pace->untilNext() + 999) / 1000, 1, 10) : 50;
		// The wait is rounded up and kept from 1 to 10: 2300 until the next step gives 3299 / 1000
		// = 3. Even with a step overdue the network gets its turn.
		net->update(static_cast<uint32_t>(wait));
		if(net->refusal() != refusal)
		{
			// Remembered so that a refusal is printed once, not on every round of the loop.
			refusal = net->refusal();
			std::cerr << refusal << std::endl;
		}
		if(!session || net->state() != NetMatch::State::Playing)
			continue;
		if(!pace)
		{
			// Made only once play has begun, so time spent waiting for the other seat owes no
			// steps. The rate is read from net because a joining seat passes no terms of its own.
			pace.reset(new StepPace(net->terms().rate));
			pace->start();
		}
		bool made = false;
		// Makes every step that fell due during the wait, asking again before each one whether the
		// session has ended or is held.
		while(pace->due() > 0 && session->running() && !session->held())
		{
			session->advance();
			pace->stepMade();
			made = true;
		}
		// Held by the other machine: once it is free again the match
		// catches up a delay's worth, no more.
		if(session->held())
			pace->catchUpAtMost(net->lockstep()->delay());
		if(made)
			net->sendDue();
	}
	net->leave();

	const NetMatch::State end = net->state();
	if(wrongSide)
		std::cerr << "velmor-sim: the host gave this seat " << sideName(otherSide(options.seatSide)) << ", not "
			<< sideName(options.seatSide) << std::endl;
	else if(!problem.empty())
		std::cerr << "velmor-sim: " << problem << std::endl;
	else if(end != NetMatch::State::Finished)
		std::cerr << "velmor-sim: " << net->notice() << std::endl;
	if(!session)
		return 1;
	// The recording ends where the match stopped.
	if(session->recorder())
		session->recorder()->finish();
	std::cout << matchLine(session->match()) << std::endl;
	if(!std::cout)
	{
		std::cerr << "velmor-sim: cannot write to standard output" << std::endl;
		return 1;
	}
	if(!options.dumpFile.empty() && !writeDump(session->match(), options.dumpFile))
	{
		std::cerr << "velmor-sim: writing \"" << options.dumpFile << "\" failed" << std::endl;
		return 1;
	}
	// A match that broke off still prints its line and writes its dump, but the status tells it
	// from a finished one.
	return end == NetMatch::State::Finished ? 0 : 1;
}
