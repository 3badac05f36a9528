#include "app/SaveKeys.h"

#include "app/Game.h"
#include "app/NetworkPlay.h"
#include "app/RecordingTarget.h"
#include "foundation/GameFolders.h"
#include "foundation/Log.h"
#include "foundation/ResourcePaths.h"
#include "match/Match.h"
#include "screen/MatchScreen.h"
#include "session/MatchSession.h"
#include "session/SaveFile.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {
	std::time_t localNow()
	{
		return std::time(nullptr);
	}

	// Where the reason is: this game's log, which is another file than
	// Velmor.log when another game held that one.
	std::string seeTheLog()
	{
		return "see " + Log::nameFor(GameFolders::logName);
	}
}

const std::string SaveKeys::extension = SaveFormat::extension;

std::string SaveKeys::shownName(const std::string &path)
{
	// A folder ends in '/': its own name is the last one before it.
	const size_t end = !path.empty() && path.back() == '/' ? path.size() - 1 : path.size();
	const size_t slash = end == 0 ? std::string::npos : path.rfind('/', end - 1);
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

SaveKeys::SaveKeys(const GameOptions &options, SteadyTime::Source steady, LocalTime local)
	: options(options), steady(steady), local(local ? local : &localNow)
{
}

bool SaveKeys::handleKey(sf::Keyboard::Key key, std::unique_ptr<Game> &game)
{
	if(!game || !game->screen())
		return false;
	// A network match is the other player's too: a stray key must not end
	// it for both. Once the other player left it is this player's alone.
	if((key == sf::Keyboard::F2 || key == sf::Keyboard::F9) && game->network() && game->network()->live())
	{
		game->screen()->tell("F2 and F9 do nothing in a network match", true);
		return true;
	}
	if(key == sf::Keyboard::F5)
		save(*game);
	else if(key == sf::Keyboard::F9)
		loadNewest(game);
	else if(key == sf::Keyboard::F2)
	{
		const int64_t now = SteadyTime::orSteady(steady)();
		if(confirming && now - firstPress <= static_cast<int64_t>(confirmSeconds * 1000000))
		{
			confirming = false;
			newMatch(game);
		}
		else
		{
			confirming = true;
			firstPress = now;
			game->screen()->tell("Press F2 again to start a new match");
		}
	}
	else
		return false;
	return true;
}

std::string SaveKeys::save(Game &game)
{
	const Match &match = *game.match();
	const std::string base = RecordingTarget::baseName(local(), match.seed()) + "-step-"
		+ std::to_string(match.steps());
	// Installed, the folder may lie several folders deep under the player's
	// home, each made for its owner alone.
	const std::string &folder = GameFolders::forThisRun().saves();
	const std::string path = GameFolders::makeFolders(folder) ? RecordingTarget::freePath(folder, base, extension)
		: "";
	if(path.empty())
	{
		Log::warning("Cannot make the folder " + folder + " for the save; the match is not saved");
		game.screen()->tell("The match was not saved: " + seeTheLog(), true);
		return "";
	}
	const SaveWritten written = game.save(path);
	if(!written)
	{
		Log::warning("Cannot save the match to " + path + ": " + written.reason);
		game.screen()->tell("The match was not saved: " + seeTheLog(), true);
		return "";
	}
	Log::info("Saved the match to " + path);
	game.screen()->tell("Saved to " + shownName(path));
	return path;
}

std::string SaveKeys::newestSave(const std::string &folder)
{
	std::error_code error;
	std::string newest;
	fs::file_time_type newestTime;
	for(fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
	{
		const fs::path &path = entry->path();
		if(path.extension() != extension || !entry->is_regular_file(error))
			continue;
		const fs::file_time_type time = entry->last_write_time(error);
		// Two saves of one moment: the later name, which counts on.
		if(newest.empty() || time > newestTime || (time == newestTime && path.string() > newest))
		{
			newest = path.string();
			newestTime = time;
		}
	}
	return newest;
}

bool SaveKeys::loadNewest(std::unique_ptr<Game> &game)
{
	const std::string &folder = GameFolders::forThisRun().saves();
	const std::string path = folder.empty() ? "" : newestSave(folder);
	if(path.empty())
	{
		Log::info("No save to load in " + folder);
		game->screen()->tell("No save in " + shownName(folder) + " to load");
		return false;
	}
	return load(path, game);
}

bool SaveKeys::load(const std::string &path, std::unique_ptr<Game> &game)
{
	LoadedSave loaded = loadSave(path, ResourcePaths::resourcesDir);
	if(!loaded.session)
	{
		Log::error("Cannot load " + loaded.problem);
		game->screen()->tell("Cannot load " + shownName(path) + ": " + seeTheLog(), true);
		return false;
	}
	std::unique_ptr<Game> next(new Game(std::move(loaded), steady));
	Log::info("Loaded the save " + path);
	startRecording(*next, local(), false);
	next->screen()->tell("Loaded " + shownName(path));
	// The game left behind finishes its recording as it goes.
	game = std::move(next);
	return true;
}

bool SaveKeys::newMatch(std::unique_ptr<Game> &game)
{
	const std::time_t start = local();
	uint32_t seed = static_cast<uint32_t>(start);
	// A new match, not the one on screen again.
	if(seed == game->match()->seed())
		++seed;
	Log::info("New match from seed " + std::to_string(seed));
	std::unique_ptr<Game> next(new Game(seed));
	if(!next->screen())
	{
		Log::error(next->problem());
		game->screen()->tell("No new match: " + seeTheLog(), true);
		return false;
	}
	startRecording(*next, start, false);
	next->opponent(options.opponent, steady);
	next->screen()->tell("New match, seed " + std::to_string(seed));
	game = std::move(next);
	return true;
}

void SaveKeys::startRecording(Game &game, std::time_t start, bool first) const
{
	if(!options.record)
		return;
	const uint32_t seed = game.match()->seed();
	game.record(first && !options.recordFile.empty() ? options.recordFile : RecordingTarget::prepare(start, seed));
}
