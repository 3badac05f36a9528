#include "app/MenuSystem.h"

#include "foundation/PausableClock.h"
#include "match/Match.h"
#include "screen/MatchScreen.h"

#include <SFML/Graphics/RenderTarget.hpp>

MenuSystem::MenuSystem(uint32_t seed)
{
	// The playing time counts the loading.
	PausableClock clock;
	match = Match::load(seed, loadProblem);
	if(match)
		screen.reset(new MatchScreen(*match, clock));
}

MenuSystem::~MenuSystem() = default;

void MenuSystem::draw(sf::RenderTarget &target, sf::RenderStates) const
{
	// The match draws with the default states whatever the window hands in.
	if(state == matchScreen && screen)
		target.draw(*screen, sf::RenderStates::Default);
}
