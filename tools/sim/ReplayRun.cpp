/*
 * Plays a recorded match again through a MatchSession and reports whether its hashes agreed. The
 * ReplayReader gives the seed for the Match and then moves into the session, whose ReplayPlayer
 * holds the verdict once the session stops running. A MatchStats listens along when a stats file
 * is named. Output keeps a fixed order, verdict, live pieces, record, and the first write that
 * fails ends the run with 1.
 */
#include "ReplayRun.h"

#include "StatsCsv.h"
#include "TableFile.h"

#include "foundation/Fnv1a.h"
#include "foundation/ResourcePaths.h"
#include "match/Match.h"
#include "match/MatchStats.h"
#include "match/PieceDump.h"
#include "session/MatchSession.h"
#include "session/OpenReplay.h"
#include "session/ReplayFormat.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayReader.h"

#include <fstream>
#include <iostream>
#include <memory>

int runReplay(const std::string &path, const std::string &dumpFile, const std::string &statsFile)
{
	OpenedReplay opened = openReplay(path, ResourcePaths::resourcesDir);
	switch(opened.fault)
	{
		case OpenedReplay::Fault::None:
			break;
		case OpenedReplay::Fault::Unreadable:
			std::cerr << "velmor-sim: cannot read \"" << path << "\"" << std::endl;
			return opened.status();
		case OpenedReplay::Fault::NoReplay:
			std::cerr << opened.problem << std::endl;
			return opened.status();
		case OpenedReplay::Fault::OtherData:
			// Over other data the same orders play another match: every hash
			// would differ, and say nothing about the code.
			std::cerr << "replay " << path << ": recorded over another data set (data "
				<< Fnv1a::hex(opened.recordedData) << ", Resources/ here is " << Fnv1a::hex(opened.hereData) << ")"
				<< std::endl;
			return opened.status();
	}
	std::unique_ptr<ReplayReader> reader = std::move(opened.reader);
	std::string problem;
	// The seed has to be read before the reader moves into the session below.
	std::unique_ptr<Match> loaded = Match::load(reader->seed(), problem);
	if(!loaded)
	{
		std::cerr << "velmor-sim: " << problem << std::endl;
		return 1;
	}

	MatchSession session(std::move(loaded));
	session.watch(std::move(reader));
	std::unique_ptr<MatchStats> stats;
	if(!statsFile.empty())
	{
		// Built on the session's own match, since loaded has been moved from.
		stats.reset(new MatchStats(session.match()));
		session.listen(stats.get());
	}
	while(session.running())
		session.advance();
	// stats is declared after session and so destroyed before it: the listener is detached once
	// the last step is played.
	session.listen(nullptr);
	if(stats)
		stats->finish();
	const Match *match = &session.match();
	const ReplayPlayer &player = *session.replay();
	// A malformed replay returns before anything reaches standard output or an output file is
	// opened.
	if(player.state() == ReplayPlayer::State::Malformed)
	{
		std::cerr << player.problem() << std::endl;
		return 2;
	}

	const bool differs = player.state() == ReplayPlayer::State::Differs;
	if(differs)
		std::cout << "replay " << path << ": differs at step " << player.differingStep() << std::endl;
	else
		std::cout << "replay " << path << ": " << player.hashesMatched() << " hashes matched, step " << match->steps()
			<< ", result " << ReplayFormat::resultWord(match->result()) << std::endl;
	if(!std::cout)
	{
		std::cerr << "velmor-sim: cannot write to standard output" << std::endl;
		return 1;
	}
	if(!dumpFile.empty())
	{
		// Opened only now that the replay has been read to its end.
		std::ofstream file;
		if(dumpFile != "-")
		{
			file.open(dumpFile, std::ios::trunc);
			if(!file)
			{
				std::cerr << "velmor-sim: cannot write \"" << dumpFile << "\"" << std::endl;
				return 1;
			}
		}
		// For "-" the file was left unopened, so the pieces go to standard output.
		std::ostream &dump = file.is_open() ? file : std::cout;
		writeLivePieces(*match, dump);
		dump.flush();
		if(!dump)
		{
			std::cerr << "velmor-sim: writing the dump failed" << std::endl;
			return 1;
		}
	}
	// The record of the match as far as it was played, after the pieces.
	TableFile record(statsFile);
	if(!record.open())
	{
		std::cerr << "velmor-sim: cannot write \"" << statsFile << "\"" << std::endl;
		return 1;
	}
	// stats is null without a stats file; testing it first keeps the lambda from dereferencing it.
	if(stats && !record.write([&](std::ostream &out) { writeStats(*stats, out); }))
	{
		std::cerr << "velmor-sim: writing \"" << statsFile << "\" failed" << std::endl;
		return 1;
	}
	// A replay that differs still gets its dump and record before the status tells of it.
	return differs ? 1 : 0;
}
