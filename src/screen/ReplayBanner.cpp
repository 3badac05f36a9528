/*
 * Builds the replay line and shows it as white words on a translucent black band. The string from
 * text goes to prepare, which lays it out and stores it; draw paints only that stored layout, so a
 * new text, font or bottom edge shows after another prepare.
 */
#include "screen/ReplayBanner.h"

#include <SFML/System/String.hpp>

#include <cmath>

namespace {
	const float margin = 8.f;
	const float padding = 8.f;
	const unsigned characterSize = 18;
}

std::string ReplayBanner::text(int32_t step, int32_t lastStep, int32_t speed, bool paused)
{
	const std::string dot = " \u00B7 ";
	std::string line = "Replay" + dot + "step " + std::to_string(step);
	if(lastStep >= 0)
		line += " of " + std::to_string(lastStep);
	line += dot + "speed " + std::to_string(speed);
	if(paused)
		line += dot + "paused";
	return line;
}

void ReplayBanner::prepare(const std::string &text, const sf::Font &font, float bottom)
{
	// The font is compared by address, and sf::Text keeps only a pointer to it, so it must outlive
	// the banner.
	if(text == shownText && bottom == shownBottom && words.getFont() == &font)
		return;
	shownText = text;
	shownBottom = bottom;
	words.setFont(font);
	words.setCharacterSize(characterSize);
	words.setFillColor(sf::Color::White);
	words.setString(sf::String::fromUtf8(text.begin(), text.end()));
	// On whole pixels, so the letters stay sharp.
	const float height = characterSize + 2.f * padding;
	// With bottom at 560, the height is 18 + 16 = 34 and the top 560 - 8 - 34 = 518.
	const float top = std::round(bottom - margin - height);
	const sf::FloatRect bounds = words.getLocalBounds();
	band.setPosition(margin, top);
	band.setSize(sf::Vector2f(std::round(bounds.width + 2.f * padding), height));
	band.setFillColor(sf::Color(0, 0, 0, 170));
	words.setPosition(std::round(margin + padding - bounds.left), std::round(top + padding - bounds.top
		+ (characterSize - bounds.height) / 2.f));
}

void ReplayBanner::draw(sf::RenderTarget &target) const
{
	if(shownText.empty())
		return;
	target.draw(band, sf::RenderStates::Default);
	target.draw(words, sf::RenderStates::Default);
}
