#pragma once

#include <SFML/Graphics/Drawable.hpp>

#include <cstdint>
#include <memory>

class Game;

// The screen holder between the window and the match. There is one screen,
// the match (state 1), and one Game for the whole run.
class MenuSystem : public sf::Drawable {
public:
	static constexpr int32_t matchScreen = 1;

	MenuSystem();
	virtual ~MenuSystem();
	virtual void draw(sf::RenderTarget &target, sf::RenderStates states) const override;

public:
	int32_t state = matchScreen;
	std::unique_ptr<Game> game;
};
