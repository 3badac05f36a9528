/*
 * Lays small notes over the panel's piece-type groups: a badge counting the selected pieces, and
 * two price tags with coins. A frame's values are first gathered into a plain record, which is
 * compared with the one last laid out. Only a difference rebuilds the vertices and texts and marks
 * the cached picture as changed. Drawing goes through that picture, or straight to the target when
 * the picture cannot be drawn, with the same routine painting both, so preparing has to come
 * before drawing.
 */
#include "screen/overview/PanelNotes.h"

#include "match/Match.h"
#include "screen/render/Quads.h"

#include <cmath>
#include <string>

namespace {
	const unsigned noteSize = 13;
	// The tags cover the right end of the label lines, where the panel
	// picture writes "rate" and "block %": the readout's right edge, less
	// its rim.
	const float tagRight = 1018.f;
	const float tagMinWidth = 46.f;
	const float tagHeight = 19.f;
	const float coinRadius = 4.f;
	// The badges sit in the top-right corner of the type's picture.
	const float badgeRight = 866.f;
	const sf::Color badgeFill(0, 150, 160);
	const sf::Color badgeText(255, 255, 255);
	const sf::Color coin(232, 182, 40);
	const sf::Color coinRim(150, 108, 20);
	const sf::Color greyCoin(168, 168, 168);
	const sf::Color greyCoinRim(120, 120, 120);

	struct TagColours {
		sf::Color fill;
		sf::Color rim;
		sf::Color text;
	};

	TagColours tagColours(Side player)
	{
		if(player == Side::White)
			return {sf::Color(255, 252, 242), sf::Color(190, 168, 128), sf::Color(38, 28, 18)};
		return {sf::Color(24, 23, 28), sf::Color(96, 90, 106), sf::Color(238, 232, 218)};
	}

	// Two fans of twelve triangles share the centre: the rim at radius 4 first, then the face at
	// radius 3 over it, which leaves a one-pixel ring. Swapping the radii would hide the face.
	void addCoin(sf::VertexArray &vertices, sf::Vector2f centre, bool affordable)
	{
		const int segments = 12;
		const float pi = 3.14159265f;
		for(float radius : {coinRadius, coinRadius - 1.f})
		{
			const sf::Color colour = radius == coinRadius ? (affordable ? coinRim : greyCoinRim)
				: (affordable ? coin : greyCoin);
			for(int k = 0; k < segments; ++k)
			{
				const float a = 2.f * pi * k / segments, b = 2.f * pi * (k + 1) / segments;
				vertices.append(sf::Vertex(centre, colour));
				vertices.append(sf::Vertex(centre + radius * sf::Vector2f(std::cos(a), std::sin(a)), colour));
				vertices.append(sf::Vertex(centre + radius * sf::Vector2f(std::cos(b), std::sin(b)), colour));
			}
		}
	}

	// Whole pixels keep the small letters sharp.
	float whole(float x)
	{
		return std::round(x);
	}
}

const sf::Color PanelNotes::greyed(150, 150, 150);

PanelNotes::PanelNotes()
	: backs(sf::Triangles), rectangles(sf::Triangles),
	picture(sf::Vector2u(ScreenLayout::windowWidth, ScreenLayout::windowHeight))
{
}

PanelNotes::Price PanelNotes::speedPrice(const Match &match, Side side, const PieceType &type)
{
	const int64_t amount = match.speedPrice(side, type);
	return {amount, match.canAfford(side, amount)};
}

PanelNotes::Price PanelNotes::blockPrice(const Match &match, Side side, const PieceType &type)
{
	const int64_t amount = match.blockPrice(side, type);
	return {amount, match.canAfford(side, amount)};
}

// Decides whether the old layout may stay, so whatever layOut reads has to be compared here, or a
// change to it would not reach the screen. Money matters only through the amounts and the
// affordable flags; fonts are compared by address.
bool PanelNotes::Shown::operator==(const Shown &other) const
{
	for(int k = 0; k < ScreenLayout::labelGroups; ++k)
		if(typed[k] != other.typed[k] || counts[k] != other.counts[k] || speeds[k].amount != other.speeds[k].amount
			|| speeds[k].affordable != other.speeds[k].affordable || blocks[k].amount != other.blocks[k].amount
			|| blocks[k].affordable != other.blocks[k].affordable)
			return false;
	return player == other.player && font == other.font;
}

PanelNotes::Shown PanelNotes::shownFor(const Match &match, Side player, const std::vector<int32_t> &selected,
	const sf::Font &font)
{
	Shown shown;
	shown.player = player;
	shown.font = &font;
	const ChessSet &chessSet = match.chessSet();
	for(int k = 0; k < ScreenLayout::labelGroups; ++k)
	{
		// Group k, from the top, belongs to chess-set entry 5 - k, as the
		// panel's labels do.
		const size_t entry = static_cast<size_t>(Match::kingType - k);
		// An entry below zero wraps to a huge size_t and is skipped here too. A skipped group
		// keeps typed unset, so layOut leaves it without notes.
		if(entry >= chessSet.size() || entry >= selected.size())
			continue;
		const PieceType &type = *chessSet[entry];
		shown.typed[k] = true;
		shown.counts[k] = selected[entry];
		shown.speeds[k] = speedPrice(match, player, type);
		shown.blocks[k] = blockPrice(match, player, type);
	}
	return shown;
}

void PanelNotes::prepare(const Shown &shown)
{
	if(everLaidOut && shown == laidOut)
		return;
	// The layout has to come before the picture is told of the change, as the picture is painted
	// from backs and the texts.
	layOut(shown);
	picture.changed();
}

void PanelNotes::draw(sf::RenderTarget &target) const
{
	if(!picture.draw(target, [this](sf::RenderTarget &canvas) { drawLaidOut(canvas); }, rectangles))
		drawLaidOut(target);
}

void PanelNotes::drawPlainly(sf::RenderTarget &target) const
{
	drawLaidOut(target);
}

void PanelNotes::layOut(const Shown &shown)
{
	const sf::Font &font = *shown.font;
	backs.clear();
	rectangles.clear();
	for(int k = 0; k < ScreenLayout::labelGroups; ++k)
	{
		// The texts outlive a layout, so a group without a type has its old words cleared;
		// drawLaidOut skips empty strings.
		if(!shown.typed[k])
		{
			counts[k].setString("");
			speedPrices[k].setString("");
			blockPrices[k].setString("");
			continue;
		}
		addCount(k, shown.counts[k], font);
		const float top = ScreenLayout::groupTop + ScreenLayout::groupSpacing * k;
		addPrice(speedPrices[k], top + ScreenLayout::lineSpacing, shown.speeds[k], shown.player, font);
		addPrice(blockPrices[k], top + 2.f * ScreenLayout::lineSpacing, shown.blocks[k], shown.player, font);
	}
	laidOut = shown;
	everLaidOut = true;
}

void PanelNotes::drawLaidOut(sf::RenderTarget &target) const
{
	const sf::RenderStates &states = sf::RenderStates::Default;
	// Badges, tags and coins lie in one array and go first, as the words stand on top of them.
	target.draw(backs, states);
	for(const Texts *texts : {&counts, &speedPrices, &blockPrices})
		for(const sf::Text &text : *texts)
			if(!text.getString().isEmpty())
				target.draw(text, states);
}

void PanelNotes::addCount(int group, int32_t count, const sf::Font &font)
{
	sf::Text &text = counts[group];
	// No selection means no badge: the return comes before any rectangle is added.
	if(count == 0)
	{
		text.setString("");
		return;
	}
	text.setFont(font);
	text.setCharacterSize(noteSize);
	text.setStyle(sf::Text::Bold);
	text.setFillColor(badgeText);
	text.setString(std::to_string(count));
	// The bounds depend on font, size, style and string, so all four are set before measuring.
	const sf::FloatRect bounds = text.getLocalBounds();
	const float top = ScreenLayout::groupTop + ScreenLayout::groupSpacing * group + 3.f;
	// At least 17 wide, so one digit gets a square: words 8 wide give 16, raised to 17, and the
	// left edge falls at 849. Wider counts grow leftwards.
	const float width = std::max(tagHeight - 2.f, bounds.width + 8.f);
	const float left = badgeRight - width;
	const sf::FloatRect badge(left, top, width, tagHeight - 2.f);
	Quads::addRect(backs, badge, badgeFill, sf::FloatRect(left, top, width, tagHeight));
	Quads::addRect(rectangles, badge, badgeFill, badge);
	text.setPosition(whole(left + (width - bounds.width) / 2.f - bounds.left),
		whole(top + (tagHeight - 2.f - bounds.height) / 2.f - bounds.top));
}

void PanelNotes::addPrice(sf::Text &text, float lineTop, const Price &price, Side player, const sf::Font &font)
{
	const TagColours colours = tagColours(player);
	text.setFont(font);
	text.setCharacterSize(noteSize);
	text.setString(std::to_string(price.amount));
	text.setFillColor(price.affordable ? colours.text : greyed);
	const sf::FloatRect bounds = text.getLocalBounds();
	// Words 30 wide give 30 + 8 + 12 = 50, so the tag starts at 968. The coin spans 972 to 980 and
	// the words 984 to 1014, with four pixels between and at both ends. Words 20 wide would give
	// 40, so the minimum of 46 holds.
	const float width = std::max(tagMinWidth, bounds.width + 2.f * coinRadius + 12.f);
	const float left = tagRight - width;
	const float top = lineTop + 2.f;
	const sf::FloatRect tag(left, top, width, tagHeight);
	Quads::addRect(backs, tag, colours.rim, tag);
	Quads::addRect(rectangles, tag, colours.rim, tag);
	// Inset by a pixel over the rim colour, which stays visible as the edge; the order of these
	// calls matters.
	Quads::addRect(backs, sf::FloatRect(left + 1.f, top + 1.f, width - 2.f, tagHeight - 2.f), colours.fill, tag);
	addCoin(backs, sf::Vector2f(left + 4.f + coinRadius, top + tagHeight / 2.f), price.affordable);
	// Local bounds need not start at zero, so their left and top are taken off to place the
	// visible letters rather than the text's origin.
	text.setPosition(whole(tagRight - 4.f - bounds.width - bounds.left),
		whole(top + (tagHeight - bounds.height) / 2.f - bounds.top));
}
