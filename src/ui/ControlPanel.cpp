// Setting up what the player sees around the board: the status texts, the
// panel picture with the Buttons laid over it, the clock, the help picture and
// the eighteen per-type labels.

#include "match/Game.h"

#include "app/ResourcePaths.h"
#include "ui/ButtonList.h"

namespace {
	const unsigned characterSize = 18;
	const float labelColumn = 940.f;
	const float groupTop = 72.f;
	const float groupSpacing = 80.f;
	const float lineSpacing = 26.f;

	sf::Color textColourFor(Side controlledSide)
	{
		return controlledSide == Side::Black ? sf::Color::White : sf::Color::Black;
	}
}

void Game::setUpStatusTexts()
{
	whiteCountText.setPosition(0.f, 560.f);
	blackCountText.setPosition(0.f, 600.f);
	moneyText.setPosition(0.f, 640.f);
	for(sf::Text *text : {&whiteCountText, &blackCountText, &moneyText})
	{
		text->setFillColor(sf::Color::Black);
		text->setFont(font);
		text->setCharacterSize(characterSize);
	}
}

void Game::setUpPanelPicture()
{
	// A failed load leaves an empty texture: the panel then draws nothing.
	panelTexture.loadFromFile(ResourcePaths::panelImageFile);
	panelSprite.setTexture(panelTexture);
	panelSprite.setPosition(0.f, 0.f);
}

void Game::setUpClockText()
{
	clockText.setPosition(0.f, 680.f);
	clockText.setFont(font);
	clockText.setCharacterSize(characterSize);
}

void Game::setUpHelpPicture()
{
	helpTexture.loadFromFile(ResourcePaths::helpImageFile);
	helpSprite.setTexture(helpTexture);
	helpSprite.setPosition(0.f, 0.f);
}

void Game::readButtons()
{
	for(const ButtonRecord &record : readButtonList(ResourcePaths::buttonListFile))
	{
		buttonRects.push_back(record.rect);
		sf::RectangleShape shape;
		shape.setPosition(static_cast<float>(record.rect.left), static_cast<float>(record.rect.top));
		shape.setSize(sf::Vector2f(static_cast<float>(record.rect.width), static_cast<float>(record.rect.height)));
		shape.setFillColor(sf::Color::Transparent);
		shape.setOutlineThickness(0.f);
		buttonShapes.push_back(shape);
		buttonNames.push_back(record.name);
	}
}

void Game::setUpLabels()
{
	// Group k, from the top, belongs to chess-set entry 5 - k: the king's
	// group is at the top.
	for(int k = 0; k < labelGroups; ++k)
	{
		float top = groupTop + groupSpacing * k;
		sf::Text *lines[] = {&behaviourLabels[k], &energyLabels[k], &blockLabels[k]};
		for(int line = 0; line < 3; ++line)
		{
			lines[line]->setFont(font);
			lines[line]->setCharacterSize(characterSize);
			lines[line]->setPosition(labelColumn, top + lineSpacing * line);
			lines[line]->setFillColor(textColourFor(controlledSide));
		}
	}
}
