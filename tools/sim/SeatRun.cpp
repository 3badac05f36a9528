#include "SeatRun.h"

#include "SimOptions.h"

#include "content/DataDigest.h"
#include "foundation/GameFolders.h"
#include "foundation/ResourcePaths.h"
#include "foundation/StopSignals.h"
#include "match/Match.h"
#include "match/PieceDump.h"
#include "net/NetProtocol.h"
#include "net/NetSeat.h"
#include "net/WatchSeat.h"
#include "session/MatchSession.h"
#include "session/ReplayRecorder.h"
#include "session/SaveFile.h"
#include "session/SaveFormat.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <iostream>
#include <memory>

namespace {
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
		dump.flush();
		return static_cast<bool>(dump);
	}

	// The match's line where a seat or a watcher stopped, and its dump when
	// asked for: status 0 only for a match followed to its end.
	int endLine(const Match &match, const SimOptions &options, bool finished)
	{
		std::cout << matchLine(match) << std::endl;
		if(!std::cout)
		{
			std::cerr << "velmor-sim: cannot write to standard output" << std::endl;
			return 1;
		}
		if(!options.dumpFile.empty() && !writeDump(match, options.dumpFile))
		{
			std::cerr << "velmor-sim: writing \"" << options.dumpFile << "\" failed" << std::endl;
			return 1;
		}
		return finished ? 0 : 1;
	}
}

int playNetSeat(const SimOptions &options)
{
	NetSeat::Settings settings;
	settings.strength = options.seatSide == Side::White ? options.white : options.black;
	settings.recordFile = options.recordFile;
	settings.dataDigest = dataDigest();
	// A joiner plays its commander's side or none.
	settings.asksSide = options.joining;
	settings.side = options.seatSide;
	// The token that takes a joiner's seat back goes where the game keeps
	// it, so that either program started again finds it.
	settings.tokenFolder = GameFolders::forThisRun().saves();
	std::unique_ptr<NetSeat> seat;
	if(options.hosting)
	{
		NetMatch::Terms terms;
		terms.seed = options.seed;
		terms.hostSide = options.seatSide;
		terms.rate = NetProtocol::playingRate * options.speed;
		terms.lastStep = options.steps;
		terms.rejoinSeconds = options.rejoinSeconds;
		// A save goes on for --steps more, on both machines.
		LoadedSave saved;
		if(!options.loadFile.empty())
		{
			saved = loadSave(options.loadFile, ResourcePaths::resourcesDir);
			if(!saved.session)
			{
				std::cerr << "velmor-sim: " << saved.problem << std::endl;
				return saved.status();
			}
			terms.seed = saved.match->seed();
			terms.lastStep = static_cast<int32_t>(std::min<int64_t>(int64_t(saved.match->steps()) + options.steps,
				std::numeric_limits<int32_t>::max()));
			terms.save = SaveFormat::text(*saved.session, saved.view, settings.dataDigest);
			// Refused before any port opens: the player could never be sent it.
			const std::string tooLong = NetMatch::saveTooLong(terms.save.size());
			if(!tooLong.empty())
			{
				std::cerr << "velmor-sim: " << options.loadFile << ": cannot be hosted: " << tooLong << std::endl;
				return 1;
			}
		}
		seat = NetSeat::host(options.address.host, options.address.port, terms, settings, std::move(saved));
	}
	else
		seat = NetSeat::join(options.address.host, options.address.port, settings);
	NetMatch &net = seat->match();
	if(net.state() == NetMatch::State::Failed)
	{
		std::cerr << "velmor-sim: " << net.notice() << std::endl;
		return 1;
	}
	std::cerr << net.notice() << std::endl;

	std::string refusal;
	std::string rejoin;
	// A refusal, and the host's word on a rejoin, go to standard error as
	// they happen: a script that hosts with --rejoin-wait learns when the
	// player may join again.
	auto tell = [&] {
		if(net.refusal() != refusal)
		{
			refusal = net.refusal();
			std::cerr << refusal << std::endl;
		}
		if(net.rejoinNotice() != rejoin)
		{
			rejoin = net.rejoinNotice();
			std::cerr << rejoin << std::endl;
		}
	};
	bool wrongSide = false;
	StopSignals::catchThem();
	while(!StopSignals::asked() && seat->turn(50))
	{
		tell();
		// A joiner asked for one side and given the other plays nothing.
		if(seat->session() && options.joining && net.side() != options.seatSide)
		{
			wrongSide = true;
			break;
		}
	}
	tell();
	seat->leave();

	const bool finished = net.state() == NetMatch::State::Finished;
	if(StopSignals::asked() && !finished)
		std::cerr << "velmor-sim: stopped by " << StopSignals::name(StopSignals::asked()) << std::endl;
	else if(wrongSide)
		std::cerr << "velmor-sim: the host gave this seat " << sideName(net.side()) << ", not "
			<< sideName(options.seatSide) << std::endl;
	else if(!seat->problem().empty())
		std::cerr << "velmor-sim: " << seat->problem() << std::endl;
	else if(!finished)
	{
		std::cerr << "velmor-sim: " << net.notice() << std::endl;
		// A joiner that lost the host says how to join again.
		if(options.joining && !net.rejoinStatus().empty())
			std::cerr << net.rejoinStatus() << std::endl;
	}
	MatchSession *session = seat->session();
	if(!session || wrongSide)
		return 1;
	if(!options.recordFile.empty() && (!session->recorder() || session->recorder()->failed()))
		std::cerr << "velmor-sim: cannot write \"" << options.recordFile << "\"; the match is not recorded"
			<< std::endl;
	// The recording ends where the match stopped.
	if(session->recorder())
		session->recorder()->finish();
	return endLine(session->match(), options, finished);
}

int watchNetMatch(const SimOptions &options)
{
	WatchSeat::Settings settings;
	settings.dataDigest = dataDigest();
	std::unique_ptr<WatchSeat> seat = WatchSeat::watch(options.address.host, options.address.port, settings);
	NetWatch &watch = seat->watcher();
	if(watch.state() == NetWatch::State::Failed)
	{
		std::cerr << "velmor-sim: " << watch.notice() << std::endl;
		return 1;
	}
	std::cerr << watch.notice() << std::endl;
	bool told = false;
	StopSignals::catchThem();
	while(!StopSignals::asked() && seat->turn(50))
		if(watch.watching() && !told)
		{
			told = true;
			std::cerr << watch.notice() << std::endl;
		}
	seat->leave();
	const bool finished = watch.state() == NetWatch::State::Finished;
	if(StopSignals::asked() && !finished)
		std::cerr << "velmor-sim: stopped by " << StopSignals::name(StopSignals::asked()) << std::endl;
	else if(!finished)
		std::cerr << "velmor-sim: " << watch.notice() << std::endl;
	MatchSession *session = seat->session();
	if(!session)
		return 1;
	return endLine(session->match(), options, finished);
}
