#pragma once

#include <SFML/Graphics/Drawable.hpp>

#include <cstdint>
#include <memory>
#include <string>

class Match;
class MatchScreen;

// The screen holder between the window and the match. There is one screen,
// the match (state 1), and one match for the whole run.
class MenuSystem : public sf::Drawable {
public:
	static constexpr int32_t matchScreen = 1;

	// Loads the match from the seed and builds its screen. When the data set
	// cannot make a match, holds neither and problem() says why.
	explicit MenuSystem(uint32_t seed);
	virtual ~MenuSystem();
	virtual void draw(sf::RenderTarget &target, sf::RenderStates states) const override;

	const std::string &problem() const { return loadProblem; }

public:
	int32_t state = matchScreen;
	std::unique_ptr<Match> match;
	std::unique_ptr<MatchScreen> screen;

private:
	std::string loadProblem;
};
