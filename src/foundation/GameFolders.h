#pragma once

#include <functional>
#include <string>

// GameFolders says where a run finds its data set and keeps the files it
// writes, for the game and the tools alike.
//
// Started from a folder that holds Resources/ (the repository, an unpacked
// archive), everything is in that folder, as it always was: the data set,
// Velmor.log, replays/ and saves/. Otherwise, when the data set installed
// with the program lies where the install put it relative to the program, the
// run reads that one, wherever the package was unpacked, and keeps the
// player's files where a Linux desktop expects them: the log and the
// recordings under $XDG_STATE_HOME/velmor (~/.local/state/velmor), the saves
// under $XDG_DATA_HOME/velmor/saves (~/.local/share/velmor/saves). With
// neither, it is the working folder again, where the game then says what it
// misses.
//
// The environment's folders are outside input: they are only joined to names
// of our own and handed to the file functions, never to a shell. A variable
// that is no absolute path is ignored, as the XDG convention says.
class GameFolders {
public:
	// The log's own name, in whichever folder it lies; the game's words send
	// the player to it.
	static const char *const logName;

	// Reads one environment variable: empty when it is not set.
	using Environment = std::function<std::string(const std::string &name)>;

	// The folders of this run, found on the first call from the working
	// folder, the program's own place and the environment.
	static const GameFolders &forThisRun();
	// The same decision from given facts: the folder to look for Resources/
	// in (the working folder), the program's path and the environment.
	static GameFolders find(const std::string &workingFolder, const std::string &programPath,
		const Environment &environment);

	// True when the data set is the installed one and the player's files go
	// under the XDG folders.
	bool installed() const { return isInstalled; }
	// The data set's folder, ending in '/'.
	const std::string &resources() const { return resourcesFolder; }
	// The log. Empty, like the folders below, when an installed run finds no
	// home folder at all: it then writes none.
	const std::string &logFile() const { return log; }
	// Where recordings go when the player names no file, ending in '/'.
	const std::string &recordings() const { return recordingsFolder; }
	// Where saved matches go, ending in '/': the one answer for everything
	// that saves or lists saves. Made with makeFolders when first needed.
	const std::string &saves() const { return savesFolder; }

	// Makes the folder of the log and the recordings when missing; true
	// when it is there. In the working folder there is nothing to make.
	bool makeStateFolder() const;
	// Makes the folder and any missing folder above it, each new one for its
	// owner alone, as the XDG convention asks; true when it is there.
	static bool makeFolders(const std::string &path);

private:
	bool isInstalled = false;
	std::string resourcesFolder;
	std::string stateFolder;
	std::string log;
	std::string recordingsFolder;
	std::string savesFolder;
};
