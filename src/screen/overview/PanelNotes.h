#pragma once

#include "board/Piece.h"
#include "screen/ScreenLayout.h"
#include "screen/render/NotesPicture.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <array>
#include <cstdint>
#include <vector>

class Match;
class PieceType;

// PanelNotes are the overview's notes on the type groups of the panel: on
// each type's picture, how many of the player's live pieces of that type are
// selected; beside Speed + and Block +, the price of the next purchase, on a
// tag with a coin, greyed while the player's money does not cover it.
//
// They change seldom (a new selection, a purchase, money crossing a price,
// Tab), so they are painted once into a picture and copied from it every
// frame until what they show changes.
class PanelNotes {
public:
	using Texts = std::array<sf::Text, ScreenLayout::labelGroups>;

	// The price of a side's next purchase for a type, and whether its money
	// covers it: by the match's rule, only more money than the price does.
	struct Price {
		int64_t amount = 0;
		bool affordable = false;
	};
	static Price speedPrice(const Match &match, Side side, const PieceType &type);
	static Price blockPrice(const Match &match, Side side, const PieceType &type);

	static const sf::Color greyed;

	// What the notes show, for the side played: when none of it changed,
	// neither did their pixels.
	struct Shown {
		Side player = Side::White;
		// The font the texts are written in.
		const sf::Font *font = nullptr;
		// By group from the top: whether the chess set has its type, and
		// the count and prices of that type.
		std::array<bool, ScreenLayout::labelGroups> typed{};
		std::array<int32_t, ScreenLayout::labelGroups> counts{};
		std::array<Price, ScreenLayout::labelGroups> speeds{};
		std::array<Price, ScreenLayout::labelGroups> blocks{};

		bool operator==(const Shown &other) const;
	};
	// With the player's selected live pieces by chess-set entry.
	static Shown shownFor(const Match &match, Side player, const std::vector<int32_t> &selectedCounts,
		const sf::Font &font);

	PanelNotes();

	// Lays out what the notes show, when it changed since the last time.
	void prepare(const Shown &shown);
	// The notes as laid out: copied from their picture where it serves the
	// target, drawn the usual way elsewhere.
	void draw(sf::RenderTarget &target) const;
	// The backs and texts drawn straight onto the target every time: the
	// plain way, kept to check the picture against.
	void drawPlainly(sf::RenderTarget &target) const;
	// Whether the last draw copied the notes from their picture.
	bool drewFromPicture() const { return picture.drewLast(); }

	// The texts as last laid out, group k from the top as the panel's
	// groups: an empty count when none of that type is selected.
	const Texts &countTexts() const { return counts; }
	const Texts &speedPriceTexts() const { return speedPrices; }
	const Texts &blockPriceTexts() const { return blockPrices; }

private:
	void layOut(const Shown &shown);
	void drawLaidOut(sf::RenderTarget &target) const;
	void addCount(int group, int32_t count, const sf::Font &font);
	void addPrice(sf::Text &text, float lineTop, const Price &price, Side player, const sf::Font &font);

private:
	Texts counts;
	Texts speedPrices;
	Texts blockPrices;
	// The badges and tags under the texts, and their outer rectangles, each
	// opaque all over with its letters inside.
	sf::VertexArray backs;
	sf::VertexArray rectangles;
	// What was laid out last.
	Shown laidOut;
	bool everLaidOut = false;
	NotesPicture picture;
};
