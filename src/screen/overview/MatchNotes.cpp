#include "screen/overview/MatchNotes.h"

#include "match/Match.h"
#include "screen/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace {
	const sf::Color victoryColour(255, 204, 0);
	const sf::Color defeatColour(200, 200, 210);
	const sf::Color outline(0, 0, 0);
	const sf::Color threatColour(255, 70, 50);

	std::string twoDigits(int64_t value)
	{
		return (value < 10 ? "0" : "") + std::to_string(value);
	}

	// Digits in groups of three: a long match runs to six figures.
	std::string grouped(int64_t value)
	{
		std::string digits = std::to_string(value);
		for(int at = static_cast<int>(digits.size()) - 3; at > 0 && digits[at - 1] != '-'; at -= 3)
			digits.insert(static_cast<size_t>(at), ",");
		return digits;
	}

	// How far the words must go down to stand clear of the box taken, a gap
	// between them; 0 when they do already, or nothing is taken.
	float shiftClear(const sf::FloatRect &words, const sf::FloatRect &taken)
	{
		if(taken.width <= 0.f || taken.height <= 0.f)
			return 0.f;
		const float gap = ScreenLayout::wordsGap;
		const sf::FloatRect near(taken.left - gap, taken.top - gap, taken.width + 2 * gap, taken.height + 2 * gap);
		if(!words.intersects(near))
			return 0.f;
		return std::ceil(taken.top + taken.height + gap - words.top);
	}

	// Centred on a point of the board area, on whole pixels.
	void centre(sf::Text &text, float x, float y)
	{
		const sf::FloatRect bounds = text.getLocalBounds();
		text.setPosition(std::round(x - bounds.width / 2.f - bounds.left),
			std::round(y - bounds.height / 2.f - bounds.top));
	}

	void style(sf::Text &text, const sf::Font &font, unsigned size, sf::Color fill, float outlineThickness)
	{
		text.setFont(font);
		text.setCharacterSize(size);
		text.setFillColor(fill);
		text.setOutlineColor(outline);
		text.setOutlineThickness(outlineThickness);
	}
}

std::string MatchNotes::resultWord(MatchResult result, Side player)
{
	switch(result)
	{
		case MatchResult::WhiteWins:
			return player == Side::White ? "Victory" : "Defeat";
		case MatchResult::BlackWins:
			return player == Side::Black ? "Victory" : "Defeat";
		case MatchResult::Draw:
			return "No winner";
		case MatchResult::Running:
			break;
	}
	return "";
}

std::string MatchNotes::lengthText(sf::Time playingTime, int32_t steps)
{
	// Whole microseconds: a float's seconds lose the last one of long matches.
	const int64_t seconds = playingTime.asMicroseconds() / 1000000;
	return "Match length " + std::to_string(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":"
		+ twoDigits(seconds % 60) + ", " + grouped(steps) + " steps";
}

void MatchNotes::noteEnd(const Match &match, sf::Time elapsed)
{
	if(endNoted || !match.over())
		return;
	endNoted = true;
	length = elapsed;
}

void MatchNotes::prepare(const Match &match, Side player, bool paused, const sf::Font &font,
	const sf::FloatRect &taken)
{
	const float middle = ScreenLayout::boardAreaWidth / 2.f;
	showsPaused = paused;
	linesTaken = taken;
	pausedTaken = sf::FloatRect();
	if(paused)
	{
		// At the top of the board area, or under the panel's lines when they
		// stand there.
		const float bandTop = 8.f + shiftClear(sf::FloatRect(middle - 100.f, 8.f, 200.f, 40.f), taken);
		style(pausedWords, font, 28, sf::Color::White, 0.f);
		pausedWords.setString("PAUSED");
		pausedWords.setLetterSpacing(1.5f);
		centre(pausedWords, middle, bandTop + 20.f);
		pausedBand.setPosition(middle - 100.f, bandTop);
		pausedBand.setSize(sf::Vector2f(200.f, 40.f));
		pausedBand.setFillColor(sf::Color(0, 0, 0, 150));
		pausedTaken = pausedBand.getGlobalBounds();
	}
	else
		pausedWords.setString("");

	showsEnd = match.over();
	if(!showsEnd)
	{
		resultWords.setString("");
		lengthWords.setString("");
		return;
	}
	// Under the game's banner, which stands in the middle of the board area.
	const std::string word = resultWord(match.result(), player);
	style(resultWords, font, 44, word == "Victory" ? victoryColour : defeatColour, 3.f);
	resultWords.setString(word);
	centre(resultWords, middle, ScreenLayout::boardAreaHeight / 2.f + 80.f);
	style(lengthWords, font, 20, sf::Color::White, 2.f);
	lengthWords.setString(lengthText(length, match.steps()));
	centre(lengthWords, middle, ScreenLayout::boardAreaHeight / 2.f + 124.f);
}

void MatchNotes::prepareThreat(bool shown, const sf::Font &font)
{
	showsThreat = shown;
	if(!shown)
		return;
	if(threatWords.getString().isEmpty())
	{
		style(threatWords, font, 26, threatColour, 2.f);
		threatWords.setString("Your king is under attack");
	}
	// Under "PAUSED", clear of the notice a replay shows at the top; lower
	// while a message or a longer notice stands there.
	centre(threatWords, ScreenLayout::boardAreaWidth / 2.f, 76.f);
	for(const sf::FloatRect &taken : {linesTaken, pausedTaken, linesTaken})
		threatWords.move(0.f, shiftClear(threatWords.getGlobalBounds(), taken));
}

void MatchNotes::draw(sf::RenderTarget &target) const
{
	const sf::RenderStates &states = sf::RenderStates::Default;
	if(showsThreat)
		target.draw(threatWords, states);
	if(showsPaused)
	{
		target.draw(pausedBand, states);
		target.draw(pausedWords, states);
	}
	if(showsEnd)
	{
		target.draw(resultWords, states);
		target.draw(lengthWords, states);
	}
}
