#include "app/MenuSystem.h"

#include "match/Game.h"

#include <SFML/Graphics/RenderTarget.hpp>

MenuSystem::MenuSystem()
	: game(new Game)
{
}

MenuSystem::~MenuSystem() = default;

void MenuSystem::draw(sf::RenderTarget &target, sf::RenderStates) const
{
	// The match draws with the default states whatever the window hands in.
	if(state == matchScreen && game)
		target.draw(*game, sf::RenderStates::Default);
}
