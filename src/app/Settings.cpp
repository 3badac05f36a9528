#include "app/Settings.h"

#include "foundation/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string Settings::pathFor(const char *configHome, const char *home)
{
	const std::string name = "velmor/settings";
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
		if(words >> key >> value && !(words >> more) && key == "overview" && (value == "on" || value == "off"))
			overview = value == "on";
	}
}

void Settings::rememberOverview(bool shown)
{
	overview = shown;
	if(file.empty())
		return;
	// The folders are the user's own: readable by them alone, as the
	// convention asks of the folders it makes.
	std::error_code error;
	const fs::path folder = fs::path(file).parent_path();
	if(!fs::is_directory(folder, error))
	{
		fs::create_directories(folder, error);
		fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
	}
	std::ofstream out(file, std::ios::trunc);
	out << "overview " << (shown ? "on" : "off") << "\n";
	out.flush();
	if(!out && !warned)
	{
		warned = true;
		Log::warning("Cannot write the settings " + file);
	}
}
