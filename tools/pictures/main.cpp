// velmor-pictures: paints the game's pictures and writes the Button list
// into a Resources folder, from the data set already there (the chess set
// names the panel's groups, the font writes its texts).

#include "HelpPicture.h"
#include "IconPicture.h"
#include "PanelLayout.h"
#include "PanelPicture.h"
#include "PieceSheet.h"

#include "foundation/ResourcePaths.h"
#include "content/Behaviour.h"
#include "content/ChessSet.h"

#include <SFML/Graphics/Font.hpp>

#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {
	// Throws instead of returning a flag, so the first picture that cannot be written ends the run
	// in main's catch block.
	void save(const sf::Image &image, const std::string &path)
	{
		if(!image.saveToFile(path))
			throw std::runtime_error("cannot write " + path);
		std::cout << "wrote " << path << '\n';
	}
}

int main(int argc, char **argv)
{
	// The count is tested first, so argv[1] exists when its first character is read. An argument
	// with a leading dash, such as --help, gets the usage text instead of being taken for a
	// folder.
	if(argc < 2 || argc > 3 || argv[1][0] == '-' || (argc == 3 && argv[2][0] == '-'))
	{
		std::cerr << "usage: velmor-pictures RESOURCES_DIR [ICONS_DIR]\n"
			"Paints the piece sheet, the panel and the help picture into RESOURCES_DIR/Images\n"
			"and writes RESOURCES_DIR/buttons; with ICONS_DIR, paints the desktop icon there in\n"
			"every size. Needs a display (run under xvfb-run -a without one).\n";
		return 2;
	}
	const std::string resources = argv[1];
	try {
		// Font, behaviours and chess set are loaded before the first save, so a load that throws
		// leaves the existing pictures as they were.
		sf::Font font;
		const std::string fontPath = relocateResource(ResourcePaths::fontFile, resources);
		if(!font.loadFromFile(fontPath))
			throw std::runtime_error("cannot read the font " + fontPath);
		const std::unique_ptr<BehaviourList> behaviours = loadBehaviours(nullptr, resources);
		const std::unique_ptr<ChessSet> chessSet = loadChessSet(nullptr, resources);
		// One list feeds the panel, the help picture and the button file, which keeps the three in
		// step.
		const std::vector<PanelControl> controls = panelControls(*chessSet);

		save(paintPieceSheet(), relocateResource(ResourcePaths::pieceSpritesFile, resources));
		save(paintPanel(controls, font), relocateResource(ResourcePaths::panelImageFile, resources));
		save(paintHelp(controls, *behaviours, *chessSet, font), relocateResource(ResourcePaths::helpImageFile, resources));

		const std::string buttonPath = relocateResource(ResourcePaths::buttonListFile, resources);
		std::ofstream buttons(buttonPath, std::ios::trunc);
		buttons << buttonListText(controls);
		// One test after the flush covers a failed open, a failed write and text still in the
		// buffer.
		if(!buttons.flush())
			throw std::runtime_error("cannot write " + buttonPath);
		std::cout << "wrote " << buttonPath << '\n';

		if(argc == 3)
			for(int size : iconSizes())
				save(paintIcon(size), std::string(argv[2]) + "/" + iconFileName(size));
	}
	catch(const std::exception &error) {
		std::cerr << "velmor-pictures: " << error.what() << '\n';
		// Status 1 means the work failed, 2 a wrong command line. Files written before the failure
		// stay.
		return 1;
	}
	return 0;
}
