#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cstdint>
#include <string>

// The ReplayBanner tells, in the board's lower-left corner, that the window
// shows a replay: "Replay", the step it stands at and the recording's last
// step, the speed, and "paused" while the player holds it, so that a watched
// match is never taken for one being played.
class ReplayBanner {
public:
	// "Replay · step 1200 of 3100 · speed 2", then " · paused" while paused;
	// without "of ..." when the recording's last step is not known.
	static std::string text(int32_t step, int32_t lastStep, int32_t speed, bool paused);

	// The banner's words, its bottom edge at that window row.
	void prepare(const std::string &text, const sf::Font &font, float bottom);
	void draw(sf::RenderTarget &target) const;

	const std::string &shown() const { return shownText; }

private:
	sf::RectangleShape band;
	sf::Text words;
	std::string shownText;
	float shownBottom = -1.f;
};
