#include "foundation/ResourcePaths.h"

namespace {
	// Every path of the data set, built from its folder in this order, so
	// each is built after the folder it is joined to.
	struct DataSetPaths {
		explicit DataSetPaths(const std::string &folder)
			: resources(folder),
			images(resources + "Images/"),
			pieceSprites(images + "piece_sprites.png"),
			pieces(resources + "Pieces/"),
			pieceList(pieces + "pieces"),
			ai(resources + "AI/"),
			behaviourList(ai + "behaviours"),
			fonts(resources + "Fonts/"),
			font(fonts + "trabajo/Trabajo.otf"),
			buttonList(resources + "buttons"),
			panelImage(images + "Interface.png"),
			helpImage(images + "Help.png")
		{
		}

		std::string resources;
		std::string images;
		std::string pieceSprites;
		std::string pieces;
		std::string pieceList;
		std::string ai;
		std::string behaviourList;
		std::string fonts;
		std::string font;
		std::string buttonList;
		std::string panelImage;
		std::string helpImage;
	};

}

namespace ResourcePaths {
	const std::string windowTitle = "Velmor!";
	const std::string workingFolderDataSet = "Resources/";
}

namespace {
	// Changed only by useDataSet: the names below are references to its
	// members, bound before any code runs, so they always read its values.
	DataSetPaths current(ResourcePaths::workingFolderDataSet);
}

namespace ResourcePaths {
	const std::string &resourcesDir = current.resources;
	const std::string &imagesDir = current.images;
	const std::string &pieceSpritesFile = current.pieceSprites;
	const std::string &piecesDir = current.pieces;
	const std::string &pieceListFile = current.pieceList;
	const std::string &aiDir = current.ai;
	const std::string &behaviourListFile = current.behaviourList;
	const std::string &fontsDir = current.fonts;
	const std::string &fontFile = current.font;
	const std::string &buttonListFile = current.buttonList;
	const std::string &panelImageFile = current.panelImage;
	const std::string &helpImageFile = current.helpImage;

	void useDataSet(const std::string &folder)
	{
		current = DataSetPaths(folder.empty() || folder.back() == '/' ? folder : folder + '/');
	}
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
