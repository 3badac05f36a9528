#include "HelpPicture.h"

#include "Canvas.h"
#include "PanelPicture.h"
#include "PieceArt.h"
#include "Theme.h"

#include "match/Match.h"
#include "match/SideSettings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {
	using Align = Canvas::Align;

	const int width = PanelGeometry::windowWidth;
	const int height = PanelGeometry::windowHeight;
	const int headerHeight = 60;
	const int columnWidth = 320;
	const int gap = 16;
	const float lineHeight = 18.f;

	int columnLeft(int column)
	{
		return gap + column * (columnWidth + gap);
	}

	// A card with its heading; returns where its contents start.
	float card(Canvas &canvas, const Theme &theme, const sf::IntRect &area, const std::string &heading)
	{
		canvas.fill(area, theme.card);
		canvas.frame(area, theme.cardEdge);
		canvas.text(heading, area.left + 12.f, area.top + 11.f, 14, theme.accent, Align::Left, true);
		canvas.fill(sf::IntRect(area.left + 12, area.top + 32, area.width - 24, 1), theme.cardEdge);
		return area.top + 44.f;
	}

	// Key and what it does, the text wrapping beside the key.
	float keyLine(Canvas &canvas, const Theme &theme, int left, float top, int capWidth, const std::string &key,
		const std::string &what, int right, float gap = 7.f)
	{
		const float text = left + paintKeyCap(canvas, theme, left, static_cast<int>(top) + 5, key, capWidth) + 10.f;
		float next = canvas.paragraph(what, text, top, right - text, 14, theme.text, lineHeight);
		return next + gap;
	}

	// The keys that keep a match and start another, right-aligned before
	// the close mark: every card below is full, and the header is where a
	// player looks for what acts on the whole match.
	void paintSaveKeys(Canvas &canvas, const Theme &dark, float from, float right, float middle)
	{
		const struct {
			const char *key;
			const char *what;
		} keys[] = {{"F5", "save"}, {"F9", "load the newest"}, {"F2  F2", "new match"}};
		const float gap = 8.f, between = 18.f;
		float total = -between;
		for(const auto &key : keys)
			total += canvas.textWidth(key.key, 13) + 12.f + gap + canvas.textWidth(key.what, 15) + between;
		float x = std::round(right - total);
		if(x < from)
			throw std::runtime_error("the save keys do not fit in the help's header: "
				+ std::to_string(static_cast<int>(total)) + " pixels");
		for(const auto &key : keys)
		{
			x += static_cast<float>(paintKeyCap(canvas, dark, static_cast<int>(x), static_cast<int>(middle), key.key, 0))
				+ gap;
			x += canvas.textCentredY(key.what, x, middle, 15, dark.text) + between;
		}
	}

	void paintHeader(Canvas &canvas, const std::vector<PanelControl> &controls)
	{
		const Theme &dark = themeFor(Side::Black);
		canvas.fill(sf::IntRect(0, 0, width, headerHeight), dark.background);
		canvas.fill(sf::IntRect(0, headerHeight - 3, width, 3), dark.accent);
		const float middle = (headerHeight - 3) / 2.f;
		float title = canvas.textCentredY("VELMOR", 24.f, middle, 30, dark.accent, Align::Left, true);
		canvas.textCentredY("How to play", 24.f + title + 16.f, middle, 20, dark.text);
		// The help Button still answers under this picture: its place turns
		// into the close mark.
		const PanelControl &help = controlFor(controls, "help");
		paintButton(canvas, dark, help.rect, "Close  ( / )");
		paintSaveKeys(canvas, dark, 24.f + title + 16.f + canvas.textWidth("How to play", 20) + 24.f,
			help.rect.left - 16.f, help.rect.top + help.rect.height / 2.f);
	}

	void paintGoal(Canvas &canvas, const Theme &theme, const sf::IntRect &area)
	{
		float y = card(canvas, theme, area, "THE GOAL");
		const int left = area.left + 12, right = area.left + area.width - 12;
		const int king = 5;
		canvas.picture(piecePicture(40, king, Side::White), right - 86, area.top + 2);
		canvas.picture(piecePicture(40, king, Side::Black), right - 42, area.top + 2);
		y = canvas.paragraph("Take the enemy king: the match ends the moment a king falls.", left, y,
			right - left, 14, theme.accent, lineHeight);
		y = canvas.paragraph("Every piece, yours too, moves and fights by itself. You steer: select pieces, "
			"send them somewhere, set how each type behaves, buy upgrades.", left, y + 6.f,
			right - left, 14, theme.text, lineHeight);
		canvas.paragraph("New pieces keep arriving for both sides.", left, y + 6.f, right - left, 14,
			theme.quietText, lineHeight);
	}

	void paintMouse(Canvas &canvas, const Theme &theme, const sf::IntRect &area)
	{
		float y = card(canvas, theme, area, "MOUSE");
		const int left = area.left + 12, right = area.left + area.width - 12, cap = 104;
		y = keyLine(canvas, theme, left, y, cap, "Left drag", "Select your pieces in a box", right);
		y = keyLine(canvas, theme, left, y, cap, "Right drag", "Send selected pieces there", right);
		y = keyLine(canvas, theme, left, y, cap, "Wheel", "Zoom in and out", right);
		keyLine(canvas, theme, left, y, cap, "Window edges", "Scroll the board; so do the arrow keys and WASD",
			right);
	}

	void paintColours(Canvas &canvas, const Theme &theme, const sf::IntRect &area)
	{
		float y = card(canvas, theme, area, "BOARD COLOURS");
		const int left = area.left + 12;
		const struct {
			sf::Color dark, light;
			const char *meaning;
		} rows[] = {
			{sf::Color(64, 159, 64), sf::Color(128, 191, 128), "Green: your side covers the cell"},
			{sf::Color(159, 64, 159), sf::Color(191, 128, 191), "Magenta: the enemy covers it"},
			{sf::Color(64, 64, 64), sf::Color(128, 128, 128), "Grey: nobody, or both sides"},
		};
		for(const auto &row : rows)
		{
			const int top = static_cast<int>(y) - 4;
			canvas.fill(sf::IntRect(left, top, 26, 26), theme.rim);
			for(int cell = 0; cell < 4; ++cell)
				canvas.fill(sf::IntRect(left + 1 + 12 * (cell % 2), top + 1 + 12 * (cell / 2), 12, 12),
					(cell % 2 + cell / 2) % 2 ? row.dark : row.light);
			canvas.textCentredY(row.meaning, left + 36.f, top + 13.f, 14, theme.text);
			y += 30.f;
		}
	}

	void paintKeys(Canvas &canvas, const Theme &theme, const sf::IntRect &area)
	{
		float y = card(canvas, theme, area, "KEYS");
		const int left = area.left + 12, right = area.left + area.width - 12, cap = 100;
		// Seven keys share the room of five: the caps stand closer.
		const float gap = 0.f;
		y = keyLine(canvas, theme, left, y, cap, "Space", "Pause or resume the match", right, gap);
		y = keyLine(canvas, theme, left, y, cap, "Tab", "Switch to the other side", right, gap);
		y = keyLine(canvas, theme, left, y, cap, "Delete", "Sell selected pawns, +1 each", right, gap);
		y = keyLine(canvas, theme, left, y, cap, "M", "Show or hide the overview", right, gap);
		y = keyLine(canvas, theme, left, y, cap, "G", "Show or hide the graphs", right, gap);
		y = keyLine(canvas, theme, left, y, cap, "/  (Slash)", "Show or hide this help", right, gap);
		// The last line takes the card's last room: Home's other meaning in
		// a replay is told here, beside the replay's other keys.
		keyLine(canvas, theme, left, y, cap, "+ \u2212 PgUp PgDn", "Replay speed; 600 steps on or back; Home: to the "
			"start", right, gap);
	}

	void paintMoney(Canvas &canvas, const Theme &theme, const sf::IntRect &area)
	{
		float y = card(canvas, theme, area, "MONEY AND UPGRADES");
		const int left = area.left + 12, right = area.left + area.width - 12;
		y = canvas.paragraph("Money comes only from selling your pawns: select them and press Delete.", left, y,
			right - left, 14, theme.text, lineHeight);
		std::string prices;
		for(int level = 0; level < 5; ++level)
			prices += std::to_string(Match::upgradePrice(level)) + ", ";
		y = canvas.paragraph("Each upgrade costs 10 \u00D7 level\u00B2 + 10: " + prices + "\u2026 and so on.", left,
			y + 6.f, right - left, 14, theme.accent, lineHeight);
		canvas.paragraph("A purchase needs more money than its price.", left, y + 6.f, right - left, 14, theme.text,
			lineHeight);
	}

	// A copy of the king's group of the panel, with what each part does.
	void paintPanelHelp(Canvas &canvas, const Theme &theme, const sf::IntRect &area,
		const std::vector<PanelControl> &controls, const BehaviourList &behaviours, const ChessSet &chessSet)
	{
		float y = card(canvas, theme, area, "THE PANEL, ONE GROUP PER TYPE");
		const int left = area.left + 12, right = area.left + area.width - 12;
		// The top group is the king's; its controls share the select
		// control's rows.
		const PanelControl &select = *std::find_if(controls.begin(), controls.end(),
			[](const PanelControl &c) { return c.kind == PanelControl::Kind::Select; });
		const int dx = left - select.rect.left, dy = static_cast<int>(y) - select.rect.top;
		for(const PanelControl &control : controls)
			if(control.kind != PanelControl::Kind::Command && control.rect.top >= select.rect.top
				&& control.rect.top < select.rect.top + select.rect.height)
			{
				PanelControl moved = control;
				moved.rect.left += dx;
				moved.rect.top += dy;
				paintControl(canvas, theme, moved);
			}
		// The readout and its labels as the game shows them for the king
		// when a match starts, read from the data set like everything else
		// here, so the example cannot tell another story than the panel.
		const int labelLeft = PanelGeometry::labelLeft + dx;
		const int groupTop = PanelGeometry::groupTop + dy;
		paintReadout(canvas, theme, labelLeft, groupTop);
		const std::array<std::string, 3> labels = helpExampleLabels(behaviours, chessSet);
		for(int line = 0; line < 3; ++line)
			canvas.textAt(labels[line], static_cast<float>(labelLeft),
				static_cast<float>(groupTop + PanelGeometry::lineSpacing * line), PanelGeometry::labelSize, theme.text);
		y += 84.f;
		y = canvas.paragraph("The picture selects all your pieces of its type; with Ctrl held it keeps only "
			"the selected ones of that type.", left, y, right - left, 14, theme.text, lineHeight);
		std::string cycle;
		for(const auto &behaviour : behaviours)
			cycle += (cycle.empty() ? "" : " \u2192 ") + behaviour->name;
		y = canvas.paragraph("AI \u25B8 steps the behaviour on: " + cycle + ", then round again.", left, y + 6.f,
			right - left, 14, theme.text, lineHeight);
		y = canvas.paragraph("Speed + adds 1 to the rate, the energy the type's pieces gain each frame, so they "
			"act more often. Block + adds 1 to the block %, the chance that capturing one of them fails.", left,
			y + 6.f, right - left, 14, theme.text, lineHeight);
		canvas.paragraph("Select all, Switch side and Help sit at the top.", left, y + 6.f, right - left, 14,
			theme.quietText, lineHeight);
	}

	void paintBehaviours(Canvas &canvas, const Theme &theme, const sf::IntRect &area, const BehaviourList &behaviours,
		const ChessSet &chessSet)
	{
		float y = card(canvas, theme, area, "BEHAVIOURS");
		const int left = area.left + 12;
		// What the shipped behaviours weigh most, in a few words; a
		// behaviour of another name is listed without one.
		const struct {
			const char *name;
			const char *gist;
		} gists[] = {
			{"Hunter", "goes for valuable captures"},
			{"Soldier", "balanced"},
			{"Cautious", "keeps out of the enemy's reach"},
			{"Charge", "rushes to its destination"},
			{"Phalanx", "keeps close to its friends"},
		};
		const Behaviour *start = SideSettings(chessSet, behaviours).of(Side::White, *chessSet.front()).behaviour;
		for(const auto &behaviour : behaviours)
		{
			float nameWidth = canvas.text(behaviour->name, left, y, 14, theme.accent);
			std::string about;
			for(const auto &gist : gists)
				if(behaviour->name == gist.name)
					about = gist.gist;
			if(behaviour.get() == start)
				about += about.empty() ? "every type starts here" : "; every type starts here";
			if(!about.empty())
				canvas.text("\u2013 " + about, left + std::max(nameWidth, 60.f) + 8.f, y, 14, theme.text);
			y += lineHeight;
		}
	}

	void paintPieces(Canvas &canvas, const Theme &theme, const sf::IntRect &area, const ChessSet &chessSet)
	{
		card(canvas, theme, area, "THE PIECES");
		const int slot = (area.width - 24) / 6;
		// The pictures stand close under the heading: the options take two
		// lines under the card.
		for(int i = 0; i < 6 && i < static_cast<int>(chessSet.size()); ++i)
		{
			const PieceType &type = *chessSet[5 - i];
			const int middle = area.left + 12 + slot * i + slot / 2;
			canvas.picture(piecePicture(40, type.spritePosition, Side::White), middle - 42, area.top + 36);
			canvas.picture(piecePicture(40, type.spritePosition, Side::Black), middle + 2, area.top + 36);
			canvas.text(type.name, middle, area.top + 78.f, 14, theme.text, Align::Centre, true);
		}
	}

	// The keys that command groups, rallies and the view to the kings.
	void paintGroups(Canvas &canvas, const Theme &theme, const sf::IntRect &area)
	{
		float y = card(canvas, theme, area, "GROUPS, RALLIES, KINGS");
		const int left = area.left + 12, right = area.left + area.width - 12, cap = 112;
		const float gap = 0.f;
		y = keyLine(canvas, theme, left, y, cap, "Ctrl + 1 \u2026 9", "Make the selection a group", right, gap);
		y = keyLine(canvas, theme, left, y, cap, "1 \u2026 9", "Select it; twice: go there", right, gap);
		y = keyLine(canvas, theme, left, y, cap, "Shift + R drag", "Rally the selected types; a click "
			"clears it", right, gap);
		keyLine(canvas, theme, left, y, cap, "Home  /  End", "Your king / the enemy king", right, gap);
	}

	// Words in turn plain and stressed, on one line centred across the
	// picture.
	struct Words {
		const char *words;
		bool emphasis;
	};

	// The game's options: a match of one's own, and a match against a player
	// on another machine, where the two keys that would act for both players
	// do not.
	const Words localOptions[] = {{"velmor --seed S", true}, {"picks a match,", false}, {"--record [FILE]", true},
		{"records it,", false}, {"--replay FILE", true}, {"replays one,", false}, {"--load FILE", true},
		{"loads a save,", false}, {"--opponent easy|normal|hard", true}, {"adds one.", false}};
	const Words networkOptions[] = {{"velmor --host [PORT] [--side black] [--rejoin-wait S]", true}, {"hosts,", false},
		{"--join HOST", true}, {"joins (again),", false}, {"--watch HOST", true},
		{"watches;", false}, {"Space", true},
		{"pauses both,", false}, {"Tab", true}, {"keeps your side.", false}};

	template <std::size_t count>
	std::string joined(const Words (&parts)[count])
	{
		std::string line;
		for(const Words &part : parts)
			line += (line.empty() ? "" : " ") + std::string(part.words);
		return line;
	}

	template <std::size_t count>
	void paintLine(Canvas &canvas, const Theme &theme, const Words (&parts)[count], float middle)
	{
		const float space = 6.f;
		float total = -space;
		for(const Words &part : parts)
			total += canvas.textWidth(part.words, 13, part.emphasis) + space;
		if(total > width - 2 * gap)
			throw std::runtime_error("the command line does not fit across the help picture: "
				+ std::to_string(total) + " pixels");
		float x = std::round((width - total) / 2.f);
		for(const Words &part : parts)
			x += canvas.textCentredY(part.words, x, middle, 13, part.emphasis ? theme.accent : theme.quietText,
				Align::Left, part.emphasis) + space;
	}

	// The options on two lines between the pieces and the footer.
	void paintCommandLine(Canvas &canvas, const Theme &theme)
	{
		paintLine(canvas, theme, localOptions, height - 76.f);
		paintLine(canvas, theme, networkOptions, height - 57.f);
	}

	// How to close the help, in words only: everything on this picture but
	// the close mark at the help Button's place is dead to a click, so the
	// bottom line paints nothing that looks like a button.
	void paintFooter(Canvas &canvas, const Theme &theme, const PanelControl &help)
	{
		// The words send the player to the close mark: it must be at the top
		// right, where the help Button lies.
		if(help.rect.left < width / 2 || help.rect.top > headerHeight)
			throw std::runtime_error("the help Button is not at the top right, where the help says it is");
		const float middle = height - 31.f;
		const struct {
			const char *words;
			bool emphasis;
		} parts[] = {{"To play, press", false}, {"/", true}, {"or click", false}, {"Close", true},
			{"at the top right.", false}};
		const float space = 8.f;
		float total = -space;
		for(const auto &part : parts)
			total += canvas.textWidth(part.words, 16, true) + space;
		float x = std::round((width - total) / 2.f);
		for(const auto &part : parts)
			x += canvas.textCentredY(part.words, x, middle, 16, part.emphasis ? theme.accent : theme.text,
				Align::Left, true) + space;
	}
}

std::array<std::string, 3> helpExampleLabels(const BehaviourList &behaviours, const ChessSet &chessSet)
{
	// What the game's labels show for the king's group before any purchase
	// or behaviour change: White's settings, which both sides start with.
	const PieceType &king = *chessSet.at(PanelGeometry::groups - 1);
	const TypeSettings settings = SideSettings(chessSet, behaviours).of(Side::White, king);
	return {settings.behaviour ? settings.behaviour->name : "", std::to_string(settings.energyRate),
		std::to_string(settings.blockChance)};
}

std::vector<std::string> helpCommandLines()
{
	return {joined(localOptions), joined(networkOptions)};
}

sf::Image paintHelp(const std::vector<PanelControl> &controls, const BehaviourList &behaviours,
	const ChessSet &chessSet, const sf::Font &font)
{
	const Theme &page = themeFor(Side::White);
	Canvas canvas(width, height, font);
	canvas.fill(sf::IntRect(0, 0, width, height), page.background);
	paintHeader(canvas, controls);

	// Three columns of cards in three rows, the pieces across the foot.
	const int rows[] = {headerHeight + 12, headerHeight + 206, headerHeight + 376, headerHeight + 522};
	const int heights[] = {rows[1] - rows[0] - 12, rows[2] - rows[1] - 12, rows[3] - rows[2] - 12, 98};
	paintGoal(canvas, page, sf::IntRect(columnLeft(0), rows[0], columnWidth, heights[0]));
	paintMouse(canvas, page, sf::IntRect(columnLeft(0), rows[1], columnWidth, heights[1]));
	paintColours(canvas, page, sf::IntRect(columnLeft(0), rows[2], columnWidth, heights[2]));
	paintKeys(canvas, page, sf::IntRect(columnLeft(1), rows[0], columnWidth, heights[0]));
	paintMoney(canvas, page, sf::IntRect(columnLeft(1), rows[1], columnWidth, heights[1]));
	paintGroups(canvas, page, sf::IntRect(columnLeft(1), rows[2], columnWidth, heights[2]));
	paintPanelHelp(canvas, page, sf::IntRect(columnLeft(2), rows[0], columnWidth, rows[2] - rows[0] - 12), controls,
		behaviours, chessSet);
	paintBehaviours(canvas, page, sf::IntRect(columnLeft(2), rows[2], columnWidth, heights[2]), behaviours, chessSet);
	paintPieces(canvas, page, sf::IntRect(columnLeft(0), rows[3], width - 2 * gap, heights[3]), chessSet);
	paintCommandLine(canvas, page);
	paintFooter(canvas, page, controlFor(controls, "help"));
	return canvas.finish();
}
