#include "app/Game.h"
#include "app/GameOptions.h"
#include "app/GameWindow.h"
#include "app/RecordingTarget.h"
#include "app/Settings.h"
#include "foundation/Fnv1a.h"
#include "foundation/GameFolders.h"
#include "foundation/Log.h"
#include "foundation/ResourcePaths.h"
#include "match/Match.h"
#include "screen/MatchScreen.h"
#include "session/OpenReplay.h"
#include "session/ReplayReader.h"
#include "session/SaveFile.h"

#include <cstdint>
#include <ctime>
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
	std::unique_ptr<ReplayReader> openReplayOrRefuse(const std::string &path, int &status)
	{
		OpenedReplay opened = openReplay(path, ResourcePaths::resourcesDir);
		switch(opened.fault)
		{
			case OpenedReplay::Fault::None:
				return std::move(opened.reader);
			case OpenedReplay::Fault::Unreadable:
				status = refuse("Cannot read the replay " + path, opened.status());
				break;
			case OpenedReplay::Fault::NoReplay:
				status = refuse(opened.problem, opened.status());
				break;
			case OpenedReplay::Fault::OtherData:
				status = refuse(path + ": recorded over another data set (data " + Fnv1a::hex(opened.recordedData)
					+ ", here " + Fnv1a::hex(opened.hereData) + ")", opened.status());
				break;
		}
		return nullptr;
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

	// From a folder that holds Resources/ the game reads and writes there, as
	// it always has; installed, it reads its own data set and writes under
	// the player's state folder.
	const GameFolders &folders = GameFolders::forThisRun();
	ResourcePaths::useDataSet(folders.resources());
	folders.makeStateFolder();
	// Another game started from the same folder holds the log: this one
	// writes its own beside it, and says where.
	const std::string logWritten = Log::open(folders.logFile());
	if(!logWritten.empty() && logWritten != folders.logFile())
		std::cerr << "velmor: " << folders.logFile() << " is in use by another game; this game logs to "
			<< logWritten << std::endl;
	Log::info("Main started");
	const std::time_t start = std::time(nullptr);
	std::unique_ptr<ReplayReader> replay;
	if(!options.replayFile.empty())
	{
		int status = 0;
		replay = openReplayOrRefuse(options.replayFile, status);
		if(!replay)
			return status;
	}
	// A save is read whole and checked before the window opens: one that
	// cannot be trusted stops the game with "FILE: reason", status 2, or 1
	// for another data set.
	LoadedSave loaded;
	if(!options.loadFile.empty())
	{
		loaded = loadSave(options.loadFile, ResourcePaths::resourcesDir);
		if(!loaded.session)
			return refuse(loaded.problem, loaded.status());
	}
	// The match draws every number from its own generator, seeded here: from
	// the replay, the save, the command line or the clock.
	const uint32_t seed = replay ? replay->seed() : loaded.match ? loaded.match->seed()
		: options.seedGiven ? options.seed : static_cast<uint32_t>(start);
	Log::info("RNG seeded");

	GameWindow window;
	window.saveKeys = SaveKeys(options);
	if(loaded.session ? !window.init(std::move(loaded), options.loadFile) : !window.init(seed))
		return 1;
	if(replay)
		window.game->watch(std::move(replay));
	else if(options.watching)
		window.game->watchMatch(options.address);
	else if(options.network())
	{
		// A network match is recorded from its start, under a name that
		// says which side this is.
		const Game::RecordingPath recording = [&options, start](uint32_t matchSeed, Side side) {
			if(!options.record)
				return std::string();
			return options.recordFile.empty()
				? RecordingTarget::prepare(start, matchSeed, side == Side::White ? "white" : "black")
				: options.recordFile;
		};
		// A saved match is hosted on the side its player commanded.
		if(options.hosting)
		{
			const std::string problem = window.game->host(options.address,
				options.loadFile.empty() ? options.hostSide : window.game->session()->playerSide(), recording,
				options.rejoinSeconds);
			// Refused as a save that does not hold is, before any port opens.
			if(!problem.empty())
				return refuse(options.loadFile + ": " + problem, 1);
		}
		else
			window.game->join(options.address, recording);
	}
	else
		window.saveKeys.startRecording(*window.game, start, true);
	window.game->opponent(options.opponent);
	// The overview as the player last left it; without a settings file,
	// as the game has always started.
	Settings settings(Settings::pathFromEnvironment());
	settings.load();
	window.game->screen()->showOverview(settings.overviewShown());
	window.settings = &settings;
	GameWindow::stopOnSignals();
	window.run();
	return 0;
}
