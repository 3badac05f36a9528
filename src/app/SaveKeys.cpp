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

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {
	std::time_t localNow()
	{
		return std::time(nullptr);
	}

	// The name a copy's name was numbered after ("-2", "-3" ... after it),
	// with the copy's number; empty for a name that ends in no such number.
	std::string copyOf(const std::string &stem, uint64_t &copy)
	{
		const size_t dash = stem.rfind('-');
		if(dash == std::string::npos || dash == 0 || dash + 1 == stem.size() || stem[dash + 1] == '0'
			|| stem.size() - dash > 8 || stem.find_first_not_of("0123456789", dash + 1) != std::string::npos)
			return "";
		copy = std::stoull(stem.substr(dash + 1));
		return copy >= 2 ? stem.substr(0, dash) : "";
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
	if(!GameFolders::makeFolders(folder))
	{
		Log::warning("Cannot make the folder " + folder + " for the save; the match is not saved");
		game.screen()->tell("The match was not saved: " + seeTheLog(), true);
		return "";
	}
	// Under a name no file holds, taken in one step: another game saving
	// into the folder at the same moment keeps its save, and so does this.
	const SaveWritten written = game.saveNew(folder + base);
	if(!written)
	{
		Log::warning("Cannot save the match to " + folder + base + extension + ": " + written.reason);
		game.screen()->tell("The match was not saved: " + seeTheLog(), true);
		return "";
	}
	const std::string &path = written.path;
	Log::info("Saved the match to " + path);
	game.screen()->tell("Saved to " + shownName(path));
	return path;
}

std::string SaveKeys::newestSave(const std::string &folder)
{
	struct Save {
		fs::file_time_type time;
		// The name it is a copy of ("-2", "-3" ... after it) and which copy:
		// 1 for the name itself.
		std::string stem;
		uint64_t copy = 1;
		std::string path;

		bool operator<(const Save &other) const
		{
			return std::tie(time, stem, copy) < std::tie(other.time, other.stem, other.copy);
		}
	};
	std::error_code error;
	std::vector<Save> saves;
	for(fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
	{
		const fs::path &path = entry->path();
		if(path.extension() != extension || !entry->is_regular_file(error))
			continue;
		saves.push_back(Save{entry->last_write_time(error), path.stem().string(), 1, path.string()});
	}
	// A copy was written after the name it is a copy of (it took "-2"
	// because that name was taken) and after the lower copies, so of two
	// saves of one moment it is the newer, whatever their names' order; any
	// two others go by their names, so that the order never ties. A name
	// counts as a copy only beside the name it copies or another copy of
	// it: "...-step-312" alone is no copy of "...-step".
	std::map<std::string, size_t> family;
	for(const Save &save : saves)
	{
		++family[save.stem];
		uint64_t copy = 0;
		if(const std::string of = copyOf(save.stem, copy); !of.empty())
			++family[of];
	}
	for(Save &save : saves)
	{
		uint64_t copy = 0;
		const std::string of = copyOf(save.stem, copy);
		if(!of.empty() && family[of] >= 2)
		{
			save.stem = of;
			save.copy = copy;
		}
	}
	if(saves.empty())
		return "";
	return std::max_element(saves.begin(), saves.end())->path;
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
