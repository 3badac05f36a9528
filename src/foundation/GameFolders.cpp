#include "foundation/GameFolders.h"

#include "foundation/ResourcePaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

// The install puts the data set's folder this far from the programs' folder;
// the build says where, from the install's own folders.
#ifndef VELMOR_DATA_FROM_PROGRAM
#define VELMOR_DATA_FROM_PROGRAM "../share/velmor"
#endif

const char *const GameFolders::logName = "Velmor.log";

namespace {
	const char *const recordingsName = "replays/";
	const char *const savesName = "saves/";
	const char *const gameName = "velmor/";

	bool isAbsolute(const std::string &path)
	{
		return !path.empty() && path[0] == '/';
	}

	bool isFolder(const fs::path &path)
	{
		std::error_code ignored;
		return fs::is_directory(path, ignored);
	}

	std::string asFolder(std::string path)
	{
		if(!path.empty() && path.back() != '/')
			path += '/';
		return path;
	}

	// An XDG base folder: the variable when it holds an absolute path,
	// otherwise its default under the home folder; empty without either.
	std::string baseFolder(const GameFolders::Environment &environment, const std::string &variable,
		const std::string &underHome)
	{
		const std::string given = environment(variable);
		if(isAbsolute(given))
			return asFolder(given);
		const std::string home = environment("HOME");
		if(isAbsolute(home))
			return asFolder(home) + underHome;
		return "";
	}

	// The program's own file, as the system started it: links resolved, so
	// a link to the program on the PATH still finds the data beside the
	// program itself.
	std::string programPath()
	{
		std::vector<char> buffer(4096);
		const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
		if(length <= 0 || static_cast<size_t>(length) >= buffer.size())
			return "";
		return std::string(buffer.data(), static_cast<size_t>(length));
	}

	// The variable, or for HOME, when it is not an absolute path, the home
	// folder the user database names.
	std::string systemEnvironment(const std::string &name)
	{
		const char *value = std::getenv(name.c_str());
		std::string text = value ? value : "";
		if(name != "HOME" || isAbsolute(text))
			return text;
		std::vector<char> buffer(16384);
		passwd entry{};
		passwd *found = nullptr;
		if(getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
			return found->pw_dir;
		return text;
	}
}

const GameFolders &GameFolders::forThisRun()
{
	static const GameFolders folders = find(".", programPath(), systemEnvironment);
	return folders;
}

GameFolders GameFolders::find(const std::string &workingFolder, const std::string &programPath,
	const Environment &environment)
{
	GameFolders folders;
	folders.resourcesFolder = ResourcePaths::workingFolderDataSet;
	folders.log = logName;
	folders.recordingsFolder = recordingsName;
	folders.savesFolder = savesName;
	if(isFolder(fs::path(workingFolder) / ResourcePaths::workingFolderDataSet) || !isAbsolute(programPath))
		return folders;
	const fs::path installedData = (fs::path(programPath).parent_path() / VELMOR_DATA_FROM_PROGRAM / "Resources")
		.lexically_normal();
	if(!isFolder(installedData))
		return folders;

	folders.isInstalled = true;
	folders.resourcesFolder = asFolder(installedData.string());
	const std::string state = baseFolder(environment, "XDG_STATE_HOME", ".local/state/");
	const std::string data = baseFolder(environment, "XDG_DATA_HOME", ".local/share/");
	folders.stateFolder = state.empty() ? "" : state + gameName;
	folders.log = state.empty() ? "" : folders.stateFolder + logName;
	folders.recordingsFolder = state.empty() ? "" : folders.stateFolder + recordingsName;
	folders.savesFolder = data.empty() ? "" : data + gameName + savesName;
	return folders;
}

bool GameFolders::makeStateFolder() const
{
	if(!isInstalled)
		return true;
	return makeFolders(stateFolder);
}

bool GameFolders::makeFolders(const std::string &path)
{
	if(path.empty())
		return false;
	// Each folder from the top down: one that is there already is left as
	// it is, a new one is made for its owner alone.
	fs::path made;
	for(const fs::path &part : fs::path(path))
	{
		made /= part;
		if(part.empty() || isFolder(made))
			continue;
		if(mkdir(made.c_str(), 0700) != 0 && !(errno == EEXIST && isFolder(made)))
			return false;
	}
	return isFolder(path);
}
