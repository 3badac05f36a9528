/*
 * Paints the control panel for both sides into one picture. paintPanel runs paintHalf once for
 * each side with that side's theme, copies the results next to each other and clears the board
 * area last. paintHalf works from back to front: background, frame and group cards, then the
 * controls, legend, tints and badge. The Canvas and the Theme are handed down through the helpers,
 * while positions come from PanelGeometry, ScreenLayout and the control table.
 */
#include "PanelPicture.h"

#include "PieceArt.h"

#include "match/Match.h"
#include "screen/ScreenLayout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
	using namespace PanelGeometry;
	using Align = Canvas::Align;

	const int pictureSize = 40;

	void paintFrame(Canvas &canvas, const Theme &theme)
	{
		// Two lines around the board's edge, so it looks set into the panel.
		canvas.fill(sf::IntRect(columnLeft, 0, 2, stripTop + 2), theme.frameOuter);
		// Both fills run on over the board's lower right corner, so the lines meet there without a
		// notch. They start just outside the board area.
		canvas.fill(sf::IntRect(0, stripTop, columnLeft + 2, 2), theme.frameOuter);
		canvas.fill(sf::IntRect(columnLeft + 2, 0, 1, stripTop + 3), theme.frameInner);
		canvas.fill(sf::IntRect(0, stripTop + 2, columnLeft + 3, 1), theme.frameInner);
	}

	void paintSelect(Canvas &canvas, const Theme &theme, const PanelControl &control)
	{
		const sf::IntRect &r = control.rect;
		canvas.bevel(r, theme.faceTop, theme.faceBottom, theme.rim);
		// Centres the picture across the button: a width of 60 gives (60 - 40) / 2 = 10 pixels on
		// each side.
		const int left = r.left + (r.width - pictureSize) / 2;
		canvas.picture(piecePicture(pictureSize, control.spritePosition, theme.side), left, r.top + 6);
		canvas.textCentredY(control.caption, r.left + r.width / 2.f, r.top + r.height - 14.f, 13, theme.text,
			Align::Centre, true);
	}

	// One size serves both the measuring and the drawing in paintReadout; if they differed, the
	// fit check would say nothing about the painted text.
	const unsigned captionSize = 12;
	// The least room between a label's widest value and its caption.
	const float captionGap = 4.f;

	// A card behind each type's group, with the label lines on a plain
	// readout the game writes into.
	void paintGroupCard(Canvas &canvas, const Theme &theme, int k)
	{
		const int top = groupTop + groupSpacing * k;
		// Starts three pixels above the labels and is two shorter than the group spacing, so a
		// strip of background stays between one card and the next.
		const sf::IntRect card(columnLeft + 5, top - 3, windowWidth - columnLeft - 8, groupSpacing - 2);
		canvas.fill(card, theme.card);
		canvas.frame(card, theme.cardEdge);
		paintReadout(canvas, theme, labelLeft, top);
	}

	// How far right of its position the widest number of that many digits
	// reaches.
	float widestNumber(const Canvas &canvas, int digits)
	{
		// Repeats one digit at a time, 00000 to 99999 for five, and keeps the largest reach, since
		// digits may differ in width.
		float widest = 0.f;
		for(char digit = '0'; digit <= '9'; ++digit)
			widest = std::max(widest, canvas.textRight(std::string(digits, digit), labelSize));
		return widest;
	}

	void paintLegendLine(Canvas &canvas, const Theme &theme, int left, int capWidth, int centreY,
		const std::string &key, const std::string &what)
	{
		const int cap = paintKeyCap(canvas, theme, left, centreY, key, capWidth);
		canvas.textCentredY(what, left + cap + 8.f, centreY, 14, theme.text);
	}

	void paintLegend(Canvas &canvas, const Theme &theme)
	{
		const int left = statusArea.left + statusArea.width + 12;
		canvas.fill(sf::IntRect(left - 7, stripTop + 12, 1, windowHeight - stripTop - 24), theme.cardEdge);

		canvas.text("KEYS AND MOUSE", left, stripTop + 10.f, 13, theme.accent, Align::Left, true);
		const int firstLine = stripTop + 38, line = 23;
		const char *const mouse[][2] = {
			{"Left drag", "Select your pieces"},
			{"Right drag", "Send the selected there"},
			{"Wheel", "Zoom in and out"},
			{"Arrows, WASD", "Scroll (window edges too)"},
			{"Ctrl + picture", "Narrow selection to its type"},
		};
		// Rows are 23 pixels apart and a key cap is 19 high, which leaves 4 between caps. The
		// counts in this loop and the next must follow the lengths of their tables.
		for(int i = 0; i < 5; ++i)
			paintLegendLine(canvas, theme, left, 100, firstLine + line * i, mouse[i][0], mouse[i][1]);
		const int second = left + 296;
		const char *const keys[][2] = {
			{"Space", "Pause"},
			{"Tab", "Switch side"},
			{"Delete", "Sell selected pawns (+1)"},
			{"/", "Show or hide the help"},
		};
		for(int i = 0; i < 4; ++i)
			paintLegendLine(canvas, theme, second, 54, firstLine + line * i, keys[i][0], keys[i][1]);

		// The price rule in one line, with the first prices worked out by the
		// game's own rule.
		std::string prices;
		for(int level = 0; level < 5; ++level)
			prices += std::to_string(Match::upgradePrice(level)) + ", ";
		const float priceTop = firstLine + line * 5 - 2.f;
		canvas.text("UPGRADES", left, priceTop, 13, theme.accent, Align::Left, true);
		// Only the numbers follow Match::upgradePrice; the formula is typed text and has to be
		// changed by hand with the rule. Each price brings its own comma, the last one leading
		// into the ellipsis.
		canvas.text("Speed + and Block + cost 10 \u00D7 level\u00B2 + 10: " + prices + "\u2026", left + 84.f, priceTop,
			14, theme.text);
		canvas.text("You need more money than the price. Money comes only from selling pawns.", left,
			priceTop + 22.f, 14, theme.quietText);
	}

	// Below the status texts: what the board's tints mean.
	void paintTints(Canvas &canvas, const Theme &theme)
	{
		const int top = statusArea.top + statusArea.height + 8;
		const sf::Color green[] = {sf::Color(64, 159, 64), sf::Color(128, 191, 128)};
		const sf::Color magenta[] = {sf::Color(159, 64, 159), sf::Color(191, 128, 191)};
		const struct {
			const sf::Color *tones;
			const char *meaning;
		} rows[] = {{green, "Your side covers the cell"}, {magenta, "The enemy covers the cell"}};
		for(int i = 0; i < 2; ++i)
		{
			const int y = top + 22 * i;
			canvas.fill(sf::IntRect(6, y, 18, 18), theme.rim);
			// The index gives tones 0, 1 in the upper row and 1, 0 in the lower: cell 2 yields (2
			// + 1) % 2 = 1. The four 8-pixel squares leave a one-pixel rim of the 18 x 18 square
			// showing.
			for(int cell = 0; cell < 4; ++cell)
				canvas.fill(sf::IntRect(7 + 8 * (cell % 2), y + 1 + 8 * (cell / 2), 8, 8), rows[i].tones[(cell + cell / 2) % 2]);
			canvas.textCentredY(rows[i].meaning, 32.f, y + 9.f, 14, theme.text);
		}
	}

	// Below the groups: whose panel this is.
	void paintBadge(Canvas &canvas, const Theme &theme)
	{
		const sf::IntRect card = ScreenLayout::emblemCard();
		const int top = card.top;
		canvas.fill(card, theme.card);
		canvas.frame(card, theme.cardEdge);
		const float middle = card.left + card.width / 2.f;
		canvas.text("VELMOR", middle, top + 14.f, 26, theme.accent, Align::Centre, true);
		const int king = 5;
		canvas.picture(piecePicture(56, king, theme.side), static_cast<int>(middle) - 28, top + 50);
		canvas.text("You command", middle, top + 116.f, 13, theme.quietText, Align::Centre);
		canvas.text(theme.side == Side::White ? "WHITE" : "BLACK", middle, top + 136.f, 20, theme.text,
			Align::Centre, true);
		canvas.text("Take the enemy king", middle, top + 170.f, 13, theme.quietText, Align::Centre);
	}

	sf::Image paintHalf(const std::vector<PanelControl> &controls, const sf::Font &font, const Theme &theme)
	{
		Canvas canvas(halfWidth, height, font);
		// These two fills cover the column and the strip but not the board area. They come first
		// because the rest is painted over them.
		canvas.fill(sf::IntRect(columnLeft, 0, halfWidth - columnLeft, height), theme.background);
		canvas.fill(sf::IntRect(0, stripTop, columnLeft, height - stripTop), theme.background);
		paintFrame(canvas, theme);
		for(int k = 0; k < groups; ++k)
			paintGroupCard(canvas, theme, k);
		for(const PanelControl &control : controls)
			paintControl(canvas, theme, control);
		paintLegend(canvas, theme);
		paintTints(canvas, theme);
		paintBadge(canvas, theme);
		return canvas.finish();
	}
}

void paintControl(Canvas &canvas, const Theme &theme, const PanelControl &control)
{
	if(control.kind == PanelControl::Kind::Select)
		paintSelect(canvas, theme, control);
	else
	{
		// The small buttons take plain letters: the bold ones would not fit.
		const bool command = control.kind == PanelControl::Kind::Command;
		paintButton(canvas, theme, control.rect, control.caption, command ? 14 : 13, command);
	}
}

void paintReadout(Canvas &canvas, const Theme &theme, int left, int top)
{
	// The width is measured from the panel's own labelLeft, so a caller passing another left gets
	// a readout of the same size, moved sideways.
	const sf::IntRect readout(left - 3, top, windowWidth - 4 - (labelLeft - 3), 2 * lineSpacing + 23);
	canvas.fill(readout, theme.readout);
	canvas.fill(sf::IntRect(readout.left, readout.top, readout.width, 1), shade(theme.readout, -40));
	canvas.fill(sf::IntRect(readout.left, readout.top + 1, 1, readout.height - 1), shade(theme.readout, -40));

	// Bare, the rate and the block chance read like counts of pieces. Their
	// words sit at the readout's right end, on the labels' baseline, clear of
	// the widest value each label can show.
	const struct {
		int line;
		int digits;
		const char *caption;
	} captions[] = {{1, rateDigits, "rate"}, {2, blockDigits, "block %"}};
	const float right = readout.left + readout.width - 3.f;
	for(const auto &caption : captions)
	{
		const float valueEnd = left + widestNumber(canvas, caption.digits);
		// With right at 400 and a caption 30 wide, the caption starts at 370: a value ending at
		// 366 just fits, one ending at 367 throws.
		if(right - canvas.textWidth(caption.caption, captionSize) < valueEnd + captionGap)
			throw std::runtime_error(std::string("the caption \"") + caption.caption + "\" does not fit beside a "
				+ std::to_string(caption.digits) + "-digit label");
		// SFML sets a text's first baseline one character size below its position, hence
		// labelSize. textCentredY takes a middle, so half a capital's height comes off.
		const float baseline = static_cast<float>(top + lineSpacing * caption.line) + labelSize;
		canvas.textCentredY(caption.caption, right, baseline - canvas.capHeight(captionSize) / 2.f, captionSize,
			theme.quietText, Align::Right);
	}
}

void paintButton(Canvas &canvas, const Theme &theme, const sf::IntRect &rect, const std::string &caption,
	unsigned size, bool bold)
{
	canvas.bevel(rect, theme.faceTop, theme.faceBottom, theme.rim);
	canvas.textCentredY(caption, rect.left + rect.width / 2.f, rect.top + rect.height / 2.f, size, theme.text,
		Align::Centre, bold);
}

int paintKeyCap(Canvas &canvas, const Theme &theme, int left, int centreY, const std::string &key, int minWidth)
{
	// Leaves 12 pixels of room beside the key's text unless minWidth asks for more: text 41 wide
	// needs 53, so a minimum of 54 wins.
	const int width = std::max(minWidth, static_cast<int>(canvas.textWidth(key, 13)) + 12);
	const sf::IntRect cap(left, centreY - 9, width, 19);
	canvas.bevel(cap, shade(theme.faceTop, 4), theme.faceBottom, theme.rim);
	canvas.textCentredY(key, left + width / 2.f, centreY - 0.5f, 13, theme.text, Align::Centre);
	return width;
}

sf::Image paintPanel(const std::vector<PanelControl> &controls, const sf::Font &font)
{
	sf::Image panel;
	panel.create(2 * halfWidth, height, sf::Color::Transparent);
	for(Side side : {Side::White, Side::Black})
	{
		const sf::Image half = paintHalf(controls, font, themeFor(side));
		panel.copy(half, side == Side::White ? 0 : halfWidth, 0);
	}
	// The board shows through: its area stays clear in both halves, whatever
	// a brush may have touched.
	const sf::IntRect board = ScreenLayout::boardArea();
	// Clears column x of the board at x and again at halfWidth + x. This must stay after the
	// copies, which would otherwise bring painted pixels back.
	for(int half = 0; half < 2; ++half)
		for(int y = board.top; y < board.top + board.height; ++y)
			for(int x = board.left; x < board.left + board.width; ++x)
				panel.setPixel(half * halfWidth + x, y, sf::Color::Transparent);
	return panel;
}
