#include "foundation/ResourcePaths.h"

// Defined in one file, in this order, so each path is built after the folder
// it is joined to.
namespace ResourcePaths {
	const std::string windowTitle = "Velmor!";

	const std::string resourcesDir = "Resources/";
	const std::string imagesDir = resourcesDir + "Images/";
	const std::string pieceSpritesFile = imagesDir + "piece_sprites.png";
	const std::string piecesDir = resourcesDir + "Pieces/";
	const std::string pieceListFile = piecesDir + "pieces";
	const std::string aiDir = resourcesDir + "AI/";
	const std::string behaviourListFile = aiDir + "behaviours";
	const std::string fontsDir = resourcesDir + "Fonts/";
	const std::string fontFile = fontsDir + "trabajo/Trabajo.otf";
	const std::string buttonListFile = resourcesDir + "buttons";
	const std::string panelImageFile = imagesDir + "Interface.png";
	const std::string helpImageFile = imagesDir + "Help.png";
}

std::string relocateResource(const std::string &gamePath, const std::string &resourcesDir)
{
	const std::string &home = ResourcePaths::resourcesDir;
	if(resourcesDir == home || gamePath.compare(0, home.size(), home) != 0)
		return gamePath;
	std::string folder = resourcesDir;
	if(!folder.empty() && folder.back() != '/')
		folder += '/';
	return folder + gamePath.substr(home.size());
}
