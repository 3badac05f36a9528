#include "ReplayRun.h"

#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "match/Match.h"
#include "match/PieceDump.h"
#include "match/ReplayFormat.h"
#include "match/ReplayPlayer.h"
#include "match/ReplayReader.h"
#include "session/MatchSession.h"

#include <fstream>
#include <iostream>
#include <memory>

int runReplay(const std::string &path, const std::string &dumpFile)
{
	std::unique_ptr<std::ifstream> file(new std::ifstream(path, std::ios::binary));
	if(!file->is_open())
	{
		std::cerr << "velmor-sim: cannot read \"" << path << "\"" << std::endl;
		return 2;
	}
	std::unique_ptr<ReplayReader> reader(new ReplayReader(std::move(file), path));
	if(!reader->readHead())
	{
		std::cerr << reader->problem() << std::endl;
		return 2;
	}
	// Over other data the same orders play another match: every hash would
	// differ, and say nothing about the code.
	const uint64_t here = dataDigest();
	if(reader->dataDigest() != here)
	{
		std::cerr << "replay " << path << ": recorded over another data set (data "
			<< Fnv1a::hex(reader->dataDigest()) << ", Resources/ here is " << Fnv1a::hex(here) << ")" << std::endl;
		return 1;
	}
	std::string problem;
	std::unique_ptr<Match> loaded = Match::load(reader->seed(), problem);
	if(!loaded)
	{
		std::cerr << "velmor-sim: " << problem << std::endl;
		return 1;
	}

	MatchSession session(std::move(loaded));
	session.watch(std::move(reader));
	while(session.running())
		session.advance();
	const Match *match = &session.match();
	const ReplayPlayer &player = *session.replay();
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
		std::ostream &dump = file.is_open() ? file : std::cout;
		writeLivePieces(*match, dump);
		dump.flush();
		if(!dump)
		{
			std::cerr << "velmor-sim: writing the dump failed" << std::endl;
			return 1;
		}
	}
	return differs ? 1 : 0;
}
