// The checks of the pictures and the font: each must load, and each picture
// must have the size the drawing cuts it by.

#include "DataChecker.h"

#include "foundation/ResourcePaths.h"
#include "screen/ScreenLayout.h"
#include "screen/board/SpriteSheet.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>

namespace {
	using Severity = ContentIssue::Severity;

	// The panel picture holds two panels side by side, White's and Black's.
	const unsigned panelHalfWidth = ScreenLayout::panelHalfWidth;
	const unsigned panelHeight = ScreenLayout::panelHeight;

	std::string sizeText(const sf::Vector2u &size)
	{
		return std::to_string(size.x) + " x " + std::to_string(size.y);
	}

	bool loadPicture(sf::Image &image, const std::string &path, const std::string &whatFails, ContentReport &report)
	{
		if(image.loadFromFile(path))
			return true;
		note(&report, path, 0, Severity::Error, "cannot read this picture; " + whatFails);
		return false;
	}
}

int pictureWidth(const std::string &path)
{
	sf::Image image;
	return image.loadFromFile(path) ? static_cast<int>(image.getSize().x) : 0;
}

void checkPictures(const std::string &resourcesDir, ContentReport &report)
{
	sf::Image sheet;
	const std::string sheetPath = relocateResource(ResourcePaths::pieceSpritesFile, resourcesDir);
	if(loadPicture(sheet, sheetPath, "the pieces are drawn without pictures", report)
		&& sheet.getSize().y != static_cast<unsigned>(spriteSheetHeight))
		note(&report, sheetPath, 0, Severity::Error, "the sheet is " + sizeText(sheet.getSize()) + ", not "
			+ std::to_string(spriteSheetHeight) + " pixels high: the pictures are cut from the wrong rows"
			" (a Black and a White row for each of the nine zoom sizes)");

	sf::Image panel;
	const std::string panelPath = relocateResource(ResourcePaths::panelImageFile, resourcesDir);
	const sf::Vector2u panelSize(2 * panelHalfWidth, panelHeight);
	if(loadPicture(panel, panelPath, "the panel is not drawn", report) && panel.getSize() != panelSize)
		note(&report, panelPath, 0, Severity::Error, "the panel picture is " + sizeText(panel.getSize())
			+ ", not " + sizeText(panelSize) + ": the game shows its left half to White and its right half"
			" to Black");

	// The window's size at start: the checker opens no window, so it still
	// holds the size the game opens with.
	const sf::Vector2u window(ScreenLayout::windowWidth, ScreenLayout::windowHeight);
	sf::Image help;
	const std::string helpPath = relocateResource(ResourcePaths::helpImageFile, resourcesDir);
	if(loadPicture(help, helpPath, "the help screen shows nothing", report)
		&& (help.getSize().x < window.x || help.getSize().y < window.y))
		note(&report, helpPath, 0, Severity::Warning, "the help picture is " + sizeText(help.getSize())
			+ ", smaller than the " + sizeText(window) + " window: the panel shows around it");

	sf::Font font;
	const std::string fontPath = relocateResource(ResourcePaths::fontFile, resourcesDir);
	if(!font.loadFromFile(fontPath))
		note(&report, fontPath, 0, Severity::Error, "cannot read the font; every text of the game is blank");
}
