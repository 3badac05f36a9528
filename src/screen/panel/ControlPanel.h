#pragma once

#include "board/Piece.h"
#include "match/MatchResult.h"
#include "screen/ScreenLayout.h"
#include "screen/render/OverlayPicture.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Match;

// The ControlPanel is everything drawn around and over the board: the panel
// picture (one half for each side), the status texts, the eighteen per-type
// labels, the Buttons' hover highlights, the help picture and the end banner,
// all in the one font. The Buttons have no pictures of their own: their look
// is painted into the panel picture, and the Button list lays the hit areas
// over it.
class ControlPanel {
public:
	using Labels = std::array<sf::Text, ScreenLayout::labelGroups>;

	// Loads the font (logging an ERROR entry when it cannot), the panel and
	// help pictures and the Button list, and lays out the texts for White.
	ControlPanel();

	// Text colours and the panel half for the side the player commands.
	void showSide(Side side);
	// Each type's behaviour, rate and block chance for that side: group k
	// shows chess-set entry 5 - k; a shorter chess set leaves groups blank.
	void refreshLabels(const Match &match, Side side);
	void setClock(int64_t seconds, int32_t steps, Side side);
	void setMoney(Side side, int32_t money);
	void setCounts(int32_t white, int32_t black);
	void showResult(MatchResult result);
	// A line over the top of the board, such as why a replay stopped; an
	// empty one shows nothing. Each line of it, and of a message, fits the
	// board area: one too wide keeps its start and its end around "...".
	void showNotice(const std::string &text);
	// A line under the notice's place (or under the notice, when that takes
	// more than its one line), over the help picture too, such as a save
	// written or a load refused: white, or red for a fault. An empty one
	// shows nothing.
	void showMessage(const std::string &text, bool fault);
	// The box the notice and the message take over the board together;
	// empty while neither shows. The overview's words keep clear of it.
	sf::FloatRect linesBox() const;

	// Highlights the Buttons under the window point.
	void hover(int32_t x, int32_t y);
	// The commands of the highlighted Buttons, in list order.
	std::vector<std::string> hoveredCommands() const;

	// Back to front: the panel picture, the status texts, the labels, the
	// Buttons' highlights, the help picture when shown, the banner when the
	// match is over, the notice, the message.
	void draw(sf::RenderTarget &target, bool helpShown, bool matchOver) const;
	// The same layers, each drawn whole and blended: the plain way, kept to
	// check the frame against.
	void drawPlainly(sf::RenderTarget &target, bool helpShown, bool matchOver) const;
	// True when the panel picture paints every point of the area outside the
	// board area opaque, so that what lies under it there need not be drawn.
	bool hidesAroundBoard(const sf::FloatRect &area) const { return panelPicture.hidesAroundInner(area); }
	// True when the help picture paints every point of the area opaque.
	bool helpHides(const sf::FloatRect &area) const { return helpPicture.hides(area); }
	// The help picture, the banner when the match is over and the message:
	// all that shows while the help picture hides the window.
	void drawHelpOnTop(sf::RenderTarget &target, bool matchOver) const;

	const sf::Font &font() const { return textFont; }
	const sf::Text &countText(Side side) const { return side == Side::White ? whiteCountText : blackCountText; }
	const sf::Text &moneyText() const { return moneyLine; }
	const sf::Text &clockText() const { return clockLine; }
	const sf::Text &resultText() const { return banner; }
	const sf::Text &noticeText() const { return noticeLine; }
	const sf::Text &messageText() const { return messageLine; }
	const Labels &behaviourLabels() const { return behaviours; }
	const Labels &energyLabels() const { return energies; }
	const Labels &blockLabels() const { return blocks; }
	const std::vector<sf::IntRect> &buttonRects() const { return buttonAreas; }
	const std::vector<sf::RectangleShape> &buttonShapes() const { return highlights; }
	const std::vector<std::string> &buttonNames() const { return buttonCommands; }

private:
	void placeMessage();
	void drawLayers(sf::RenderTarget &target, bool helpShown, bool matchOver, bool plainly) const;

private:
	sf::Font textFont;
	OverlayPicture panelPicture;
	OverlayPicture helpPicture;
	sf::Text whiteCountText;
	sf::Text blackCountText;
	sf::Text moneyLine;
	sf::Text clockLine;
	sf::Text banner;
	sf::Text noticeLine;
	sf::Text messageLine;
	Labels behaviours;
	Labels energies;
	Labels blocks;
	std::vector<sf::IntRect> buttonAreas;
	std::vector<sf::RectangleShape> highlights;
	std::vector<std::string> buttonCommands;
};
