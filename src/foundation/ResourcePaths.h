#pragma once

#include <string>

// The fixed names the game reads its data set by, the window title and the
// board's size. Every path is relative to the working directory, so the
// game runs from the folder that holds Resources/.
namespace ResourcePaths {
	extern const std::string windowTitle;

	extern const std::string resourcesDir;
	extern const std::string imagesDir;
	extern const std::string pieceSpritesFile;
	extern const std::string piecesDir;
	extern const std::string pieceListFile;
	extern const std::string aiDir;
	extern const std::string behaviourListFile;
	extern const std::string fontsDir;
	extern const std::string fontFile;
	extern const std::string buttonListFile;
	extern const std::string panelImageFile;
	extern const std::string helpImageFile;

	constexpr int boardWidth = 400;
	constexpr int boardHeight = 280;
}

// The same file under another resources folder: the data checker reads a data
// set wherever it lies, by the game's own names. A folder without its trailing
// slash gets one.
std::string relocateResource(const std::string &gamePath, const std::string &resourcesDir);
