#pragma once

#include "board/Piece.h"
#include "match/MatchResult.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Time.hpp>

#include <cstdint>
#include <string>

class Match;

// MatchNotes are the overview's words over the board: "PAUSED" at the top
// while the match stands still, "Your king is under attack" under it while
// the threat's notice shows, and at the end, under the game's banner,
// whether the side the player commands won, and how long the match lasted.
class MatchNotes {
public:
	// "Victory" or "Defeat" for the player's side, "No winner" after a draw,
	// nothing while the match runs.
	static std::string resultWord(MatchResult result, Side player);
	// "Match length 1:02:05, 223,500 steps"-like: the playing time and the
	// steps made.
	static std::string lengthText(sf::Time playingTime, int32_t steps);

	// Keeps the playing time at the first call that finds the match over:
	// the match's length, while the clock itself runs on after the end.
	void noteEnd(const Match &match, sf::Time elapsed);

	// The frame's words: "PAUSED" while paused, and at the end the word for
	// the player's side and the match's length. Words over the top of the
	// board stand at their usual places, or lower where they would reach
	// into the box taken (the panel's lines) or into one another.
	void prepare(const Match &match, Side player, bool paused, const sf::Font &font,
		const sf::FloatRect &taken = sf::FloatRect());
	// The threat's notice in this frame, or none: under "PAUSED", and under
	// the panel's lines when it would reach into them.
	void prepareThreat(bool shown, const sf::Font &font);
	void draw(sf::RenderTarget &target) const;

	const sf::Text &pausedText() const { return pausedWords; }
	const sf::RectangleShape &pausedBackground() const { return pausedBand; }
	const sf::Text &wordText() const { return resultWords; }
	const sf::Text &lengthLine() const { return lengthWords; }
	const sf::Text &threatText() const { return threatWords; }
	bool threatShown() const { return showsThreat; }

private:
	bool endNoted = false;
	sf::Time length;
	bool showsPaused = false;
	bool showsEnd = false;
	bool showsThreat = false;
	// What the words above the threat's notice take: the panel's lines
	// and "PAUSED"; empty boxes for none.
	sf::FloatRect linesTaken;
	sf::FloatRect pausedTaken;
	sf::RectangleShape pausedBand;
	sf::Text pausedWords;
	sf::Text resultWords;
	sf::Text lengthWords;
	sf::Text threatWords;
};
