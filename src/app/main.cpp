#include "app/Game.h"
#include "app/GameOptions.h"
#include "app/GameWindow.h"
#include "app/RecordingTarget.h"
#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "foundation/Log.h"
#include "match/ReplayReader.h"

#include <cstdint>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {
	// Says why the game cannot start, in the log and on standard error.
	int refuse(const std::string &reason, int status)
	{
		Log::error(reason);
		std::cerr << reason << std::endl;
		return status;
	}

	// Opens a replay and reads its head, before the window opens: a file that
	// is no replay (status 2), or one recorded over another data set (status
	// 1), stops the game.
	std::unique_ptr<ReplayReader> openReplay(const std::string &path, int &status)
	{
		std::unique_ptr<std::ifstream> file(new std::ifstream(path, std::ios::binary));
		if(!file->is_open())
		{
			status = refuse("Cannot read the replay " + path, 2);
			return nullptr;
		}
		std::unique_ptr<ReplayReader> reader(new ReplayReader(std::move(file), path));
		if(!reader->readHead())
		{
			status = refuse(reader->problem(), 2);
			return nullptr;
		}
		const uint64_t here = dataDigest();
		if(reader->dataDigest() != here)
		{
			status = refuse(path + ": recorded over another data set (data " + Fnv1a::hex(reader->dataDigest())
				+ ", here " + Fnv1a::hex(here) + ")", 1);
			return nullptr;
		}
		return reader;
	}
}

int main(int argc, char **argv)
{
	GameOptions options;
	std::string error;
	if(!options.parse(std::vector<std::string>(argv + 1, argv + argc), error))
	{
		std::cerr << "velmor: " << error << '\n' << GameOptions::usage();
		return 2;
	}
	if(options.helpAsked)
	{
		std::cout << GameOptions::usage();
		return 0;
	}

	Log::open("Velmor.log");
	Log::info("Main started");
	const std::time_t start = std::time(nullptr);
	std::unique_ptr<ReplayReader> replay;
	if(!options.replayFile.empty())
	{
		int status = 0;
		replay = openReplay(options.replayFile, status);
		if(!replay)
			return status;
	}
	// The match draws every number from its own generator, seeded here: from
	// the replay, the command line or the clock.
	const uint32_t seed = replay ? replay->seed() : options.seedGiven ? options.seed : static_cast<uint32_t>(start);
	Log::info("RNG seeded");

	GameWindow window;
	if(!window.init(seed))
		return 1;
	if(replay)
		window.game->watch(std::move(replay));
	else if(options.record)
		window.game->record(options.recordFile.empty() ? RecordingTarget::prepare(start, seed)
			: options.recordFile);
	window.game->opponent(options.opponent);
	GameWindow::stopOnSignals();
	window.run();
	return 0;
}
