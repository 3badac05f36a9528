#include "screen/panel/ControlPanel.h"

#include "foundation/Log.h"
#include "foundation/ResourcePaths.h"
#include "match/Match.h"
#include "screen/panel/ButtonList.h"

#include <algorithm>
#include <cmath>

namespace {
	const sf::Color hoverColour(0, 128, 128, 128);

	// The widest a line over the board may be: the board area less a margin
	// at each side.
	const float widestLine = ScreenLayout::boardAreaWidth - 2 * ScreenLayout::wordsGap;
	const std::string cut = "...";

	float widthOf(sf::Text &text, const std::string &line)
	{
		text.setString(line);
		return text.getLocalBounds().width;
	}

	// The line as it fits the width in the text's font and size: whole, or
	// with as much of its start and its end as fit around "..." (a path's
	// end is its file's name).
	std::string fitted(sf::Text &text, const std::string &line)
	{
		if(widthOf(text, line) <= widestLine)
			return line;
		size_t fits = 0;
		size_t tooMany = line.size();
		while(tooMany - fits > 1)
		{
			const size_t kept = (fits + tooMany) / 2;
			const size_t tail = kept / 2;
			if(widthOf(text, line.substr(0, kept - tail) + cut + line.substr(line.size() - tail)) <= widestLine)
				fits = kept;
			else
				tooMany = kept;
		}
		const size_t tail = fits / 2;
		return line.substr(0, fits - tail) + cut + line.substr(line.size() - tail);
	}

	// Sets the words of a line over the board, each of its lines fitted to
	// the board area; the text's font and size must be set first.
	void setFitted(sf::Text &text, const std::string &words)
	{
		std::string shown;
		size_t start = 0;
		while(true)
		{
			const size_t end = words.find('\n', start);
			shown += fitted(text, words.substr(start, end == std::string::npos ? std::string::npos : end - start));
			if(end == std::string::npos)
				break;
			shown += '\n';
			start = end + 1;
		}
		text.setString(shown);
	}

	float bottomOf(const sf::FloatRect &box)
	{
		return box.top + box.height;
	}

	sf::Color textColourFor(Side side)
	{
		return side == Side::Black ? sf::Color::White : sf::Color::Black;
	}
}

ControlPanel::ControlPanel()
	: panelPicture(ScreenLayout::boardArea(), ScreenLayout::panelHalfWidth),
	helpPicture(ScreenLayout::boardArea(), ScreenLayout::panelHalfWidth)
{
	if(!textFont.loadFromFile(ResourcePaths::fontFile))
	{
		Log::error("Could not load font ");
		Log::append(ResourcePaths::fontFile);
	}

	const float left = ScreenLayout::statusLeft;
	whiteCountText.setPosition(left, ScreenLayout::statusTops[0]);
	blackCountText.setPosition(left, ScreenLayout::statusTops[1]);
	moneyLine.setPosition(left, ScreenLayout::statusTops[2]);
	for(sf::Text *text : {&whiteCountText, &blackCountText, &moneyLine})
	{
		text->setFillColor(sf::Color::Black);
		text->setFont(textFont);
		text->setCharacterSize(ScreenLayout::characterSize);
	}

	// White's half from the start: a window wider than 1024 shows the panel
	// it shows at 1024, not Black's half beside it. A picture that did not
	// load paints nothing, as before.
	panelPicture.load(ResourcePaths::panelImageFile);
	const sf::Vector2u loaded = panelPicture.texture().getSize();
	if(loaded.x > 0 && loaded.y > 0)
		panelPicture.showPart(sf::IntRect(0, 0, std::min<int>(ScreenLayout::panelHalfWidth, loaded.x),
			std::min<int>(ScreenLayout::panelHeight, loaded.y)));

	clockLine.setPosition(left, ScreenLayout::statusTops[3]);
	clockLine.setFont(textFont);
	clockLine.setCharacterSize(ScreenLayout::characterSize);

	helpPicture.load(ResourcePaths::helpImageFile);

	for(const ButtonRecord &record : readButtonList(ResourcePaths::buttonListFile))
	{
		buttonAreas.push_back(record.rect);
		sf::RectangleShape shape;
		shape.setPosition(static_cast<float>(record.rect.left), static_cast<float>(record.rect.top));
		shape.setSize(sf::Vector2f(static_cast<float>(record.rect.width), static_cast<float>(record.rect.height)));
		shape.setFillColor(sf::Color::Transparent);
		shape.setOutlineThickness(0.f);
		highlights.push_back(shape);
		buttonCommands.push_back(record.name);
	}

	// Group k, from the top, belongs to chess-set entry 5 - k: the king's
	// group is at the top.
	for(int k = 0; k < ScreenLayout::labelGroups; ++k)
	{
		float top = ScreenLayout::groupTop + ScreenLayout::groupSpacing * k;
		sf::Text *lines[] = {&behaviours[k], &energies[k], &blocks[k]};
		for(int line = 0; line < 3; ++line)
		{
			lines[line]->setFont(textFont);
			lines[line]->setCharacterSize(ScreenLayout::characterSize);
			lines[line]->setPosition(ScreenLayout::labelColumn, top + ScreenLayout::lineSpacing * line);
			lines[line]->setFillColor(textColourFor(Side::White));
		}
	}
}

void ControlPanel::showSide(Side side)
{
	// The status texts swap between black and white, whatever they were.
	for(sf::Text *text : {&blackCountText, &whiteCountText, &moneyLine})
		text->setFillColor(text->getFillColor() == sf::Color::Black ? sf::Color::White : sf::Color::Black);
	sf::Color colour = textColourFor(side);
	clockLine.setFillColor(colour);
	for(int k = 0; k < ScreenLayout::labelGroups; ++k)
	{
		behaviours[k].setFillColor(colour);
		energies[k].setFillColor(colour);
		blocks[k].setFillColor(colour);
	}
	// Each side sees its own panel half.
	int half = side == Side::White ? 0 : 1;
	panelPicture.showPart(sf::IntRect(ScreenLayout::panelHalfWidth * half, 0, ScreenLayout::panelHalfWidth,
		ScreenLayout::panelHeight));
}

void ControlPanel::refreshLabels(const Match &match, Side side)
{
	const ChessSet &chessSet = match.chessSet();
	for(int k = 0; k < ScreenLayout::labelGroups; ++k)
	{
		size_t entry = static_cast<size_t>(Match::kingType - k);
		if(entry >= chessSet.size())
		{
			behaviours[k].setString("");
			energies[k].setString("");
			blocks[k].setString("");
			continue;
		}
		const TypeSettings &settings = match.settings(side, *chessSet[entry]);
		behaviours[k].setString(settings.behaviour ? settings.behaviour->name : std::string());
		energies[k].setString(std::to_string(settings.energyRate));
		blocks[k].setString(std::to_string(settings.blockChance));
	}
}

void ControlPanel::setClock(int64_t seconds, int32_t steps, Side side)
{
	clockLine.setFillColor(textColourFor(side));
	int64_t t = seconds;
	clockLine.setString(std::to_string(t / 3600) + ":" + std::to_string((t / 60) % 60) + ":"
		+ std::to_string(t % 60) + " / " + std::to_string(steps / 1000) + "K frames");
}

void ControlPanel::setMoney(Side side, int32_t amount)
{
	moneyLine.setString(std::string(side == Side::White ? "White " : "Black ") + "money: " + std::to_string(amount));
}

void ControlPanel::setCounts(int32_t white, int32_t black)
{
	whiteCountText.setString("White pieces: " + std::to_string(white));
	blackCountText.setString("Black pieces: " + std::to_string(black));
}

void ControlPanel::showResult(MatchResult outcome)
{
	banner.setString(::resultText(outcome));
	// Centred on the middle of the board area.
	banner.setPosition(ScreenLayout::boardAreaWidth / 2.f, ScreenLayout::boardAreaHeight / 2.f);
	banner.setCharacterSize(80);
	banner.setFont(textFont);
	banner.setFillColor(sf::Color::Red);
	sf::FloatRect bounds = banner.getGlobalBounds();
	banner.setOrigin(bounds.width / 2.f, bounds.height / 2.f);
}

void ControlPanel::showNotice(const std::string &text)
{
	noticeLine.setCharacterSize(24);
	noticeLine.setFont(textFont);
	noticeLine.setFillColor(sf::Color::Red);
	noticeLine.setOutlineColor(sf::Color::Black);
	noticeLine.setOutlineThickness(2.f);
	setFitted(noticeLine, text);
	// Centred across the board area, near its top, clear of the banner.
	sf::FloatRect bounds = noticeLine.getLocalBounds();
	noticeLine.setOrigin(std::round(bounds.left + bounds.width / 2.f), 0.f);
	noticeLine.setPosition(ScreenLayout::boardAreaWidth / 2.f, 16.f);
	placeMessage();
}

void ControlPanel::showMessage(const std::string &text, bool fault)
{
	messageLine.setCharacterSize(20);
	messageLine.setFont(textFont);
	messageLine.setFillColor(fault ? sf::Color::Red : sf::Color::White);
	messageLine.setOutlineColor(sf::Color::Black);
	messageLine.setOutlineThickness(2.f);
	setFitted(messageLine, text);
	sf::FloatRect bounds = messageLine.getLocalBounds();
	messageLine.setOrigin(std::round(bounds.left + bounds.width / 2.f), 0.f);
	placeMessage();
}

void ControlPanel::placeMessage()
{
	// Under the notice, so that a replay's notice and a message can both be
	// read: a notice of several lines pushes the message down below it.
	float top = 52.f;
	if(!noticeLine.getString().isEmpty() && !messageLine.getString().isEmpty())
	{
		const float noticeEnd = bottomOf(noticeLine.getGlobalBounds());
		top = std::max(top, std::ceil(noticeEnd + ScreenLayout::wordsGap - messageLine.getLocalBounds().top));
	}
	messageLine.setPosition(ScreenLayout::boardAreaWidth / 2.f, top);
}

sf::FloatRect ControlPanel::linesBox() const
{
	sf::FloatRect box;
	for(const sf::Text *line : {&noticeLine, &messageLine})
	{
		if(line->getString().isEmpty())
			continue;
		const sf::FloatRect bounds = line->getGlobalBounds();
		if(box.width <= 0.f)
		{
			box = bounds;
			continue;
		}
		const float left = std::min(box.left, bounds.left);
		const float top = std::min(box.top, bounds.top);
		box = sf::FloatRect(left, top, std::max(box.left + box.width, bounds.left + bounds.width) - left,
			std::max(bottomOf(box), bottomOf(bounds)) - top);
	}
	return box;
}

void ControlPanel::hover(int32_t x, int32_t y)
{
	for(size_t i = 0; i < buttonAreas.size(); ++i)
	{
		const sf::IntRect &rect = buttonAreas[i];
		// Widened: a rectangle reaching past the 32-bit range must not wrap.
		bool inside = rect.left <= x && x < int64_t(rect.left) + rect.width
			&& rect.top <= y && y < int64_t(rect.top) + rect.height;
		highlights[i].setFillColor(inside ? hoverColour : sf::Color::Transparent);
	}
}

std::vector<std::string> ControlPanel::hoveredCommands() const
{
	std::vector<std::string> commands;
	for(size_t i = 0; i < highlights.size(); ++i)
		if(highlights[i].getFillColor() != sf::Color::Transparent)
			commands.push_back(buttonCommands[i]);
	return commands;
}

void ControlPanel::draw(sf::RenderTarget &target, bool helpShown, bool matchOver) const
{
	drawLayers(target, helpShown, matchOver, false);
}

void ControlPanel::drawPlainly(sf::RenderTarget &target, bool helpShown, bool matchOver) const
{
	drawLayers(target, helpShown, matchOver, true);
}

void ControlPanel::drawLayers(sf::RenderTarget &target, bool helpShown, bool matchOver, bool plainly) const
{
	const sf::RenderStates &states = sf::RenderStates::Default;
	if(plainly)
		panelPicture.drawPlainly(target);
	else
		panelPicture.draw(target);
	for(const sf::Text *text : {&blackCountText, &whiteCountText, &moneyLine, &clockLine})
		target.draw(*text, states);
	for(const Labels *labels : {&behaviours, &energies, &blocks})
		for(const sf::Text &label : *labels)
			target.draw(label, states);
	// A Button not hovered is a see-through rectangle without outline: it
	// leaves every pixel as it was, and the renderer would still blend each
	// one of them.
	for(const sf::RectangleShape &shape : highlights)
		if(plainly || shape.getFillColor().a != 0 || shape.getOutlineThickness() != 0.f)
			target.draw(shape, states);
	if(helpShown && plainly)
		helpPicture.drawPlainly(target);
	else if(helpShown)
		helpPicture.draw(target);
	if(matchOver)
		target.draw(banner, states);
	if(!noticeLine.getString().isEmpty())
		target.draw(noticeLine, states);
	if(!messageLine.getString().isEmpty())
		target.draw(messageLine, states);
}

void ControlPanel::drawHelpOnTop(sf::RenderTarget &target, bool matchOver) const
{
	helpPicture.draw(target);
	if(matchOver)
		target.draw(banner, sf::RenderStates::Default);
	if(!messageLine.getString().isEmpty())
		target.draw(messageLine, sf::RenderStates::Default);
}
