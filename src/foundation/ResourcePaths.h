#pragma once

#include <string>

// The fixed names the game reads its data set by, the window title and the
// board's size. Every path starts with the folder of the data set: by default
// Resources/ relative to the working directory, so the game runs from the
// folder that holds Resources/; an installed game points them at its
// installed data set once at start (see GameFolders).
namespace ResourcePaths {
	extern const std::string windowTitle;
	// The data set of the folder the game is started from: the paths below
	// start with it unless useDataSet points them elsewhere.
	extern const std::string workingFolderDataSet;

	extern const std::string &resourcesDir;
	extern const std::string &imagesDir;
	extern const std::string &pieceSpritesFile;
	extern const std::string &piecesDir;
	extern const std::string &pieceListFile;
	extern const std::string &aiDir;
	extern const std::string &behaviourListFile;
	extern const std::string &fontsDir;
	extern const std::string &fontFile;
	extern const std::string &buttonListFile;
	extern const std::string &panelImageFile;
	extern const std::string &helpImageFile;

	// Points every path above at the data set in that folder (a trailing
	// slash is added when missing). Called once at start, before anything is
	// read and before any thread runs: the paths are read without a lock.
	void useDataSet(const std::string &folder);

	constexpr int boardWidth = 400;
	constexpr int boardHeight = 280;
}

// The same file under another resources folder: the data checker reads a data
// set wherever it lies, by the game's own names. A folder without its trailing
// slash gets one.
std::string relocateResource(const std::string &gamePath, const std::string &resourcesDir);
