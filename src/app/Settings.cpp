/*
 * Keeps one on/off choice as a line of text; with an empty path, load and rememberOverview leave
 * the disk alone and the choice lasts only in memory.
 */
#include "app/Settings.h"

#include "foundation/GameFolders.h"
#include "foundation/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string Settings::pathFor(const char *configHome, const char *home)
{
	const std::string name = "velmor/settings";
	// An empty value fails this test as a relative one does: "cfg" with a home of "/home/u" gives
	// "/home/u/.config/velmor/settings".
	if(configHome && configHome[0] == '/')
		return std::string(configHome) + "/" + name;
	if(home && home[0] == '/')
		return std::string(home) + "/.config/" + name;
	return "";
}

std::string Settings::pathFromEnvironment()
{
	return pathFor(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

Settings::Settings(const std::string &path)
	: file(path)
{
}

void Settings::load()
{
	if(file.empty())
		return;
	std::ifstream in(file);
	std::string line;
	while(std::getline(in, line))
	{
		std::istringstream words(line);
		std::string key, value, more;
		// Exactly two words count, so "overview on x" is skipped; of several good lines the last
		// wins.
		if(words >> key >> value && !(words >> more) && key == "overview" && (value == "on" || value == "off"))
			overview = value == "on";
	}
}

void Settings::rememberOverview(bool shown)
{
	overview = shown;
	if(file.empty())
		return;
	// The folders it makes are the user's alone, as the convention asks.
	GameFolders::makeFolders(fs::path(file).parent_path().string());
	std::ofstream out(file, std::ios::trunc);
	out << "overview " << (shown ? "on" : "off") << "\n";
	// Buffered text may fail only on its way to the file, so it is flushed before the stream is
	// tested.
	out.flush();
	if(!out && !warned)
	{
		warned = true;
		Log::warning("Cannot write the settings " + file);
	}
}
