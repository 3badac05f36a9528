// Threats seen: which enemies stand near a king, how the overview's warning
// runs on its own clock (the notice for three seconds, again only after ten
// quiet seconds, the king's mark flashing), what the window shows of it, and
// Home and End, which bring the view to the kings.

#include "PanelGame.h"

#include "match/KingThreat.h"
#include "screen/ScreenLayout.h"
#include "screen/SharedMatch.h"
#include "screen/overview/MatchNotes.h"
#include "screen/overview/OverviewMap.h"
#include "screen/overview/ThreatWatch.h"
#include "screen/panel/ControlPanel.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <string>
#include <vector>

using namespace paneltest;

namespace {
	class Threats : public PanelGame {
	protected:
		// The kings stand at (0, 0), Black's, and (399, 279), White's.
		KingThreat ofWhite() { return KingThreat::of(*match, Side::White); }
	};
}

TEST_F(Threats, AnEnemyWithinTwelveKingsStepsThreatensTheKing)
{
	build();
	const struct {
		const char *what;
		const char *type;
		Side side;
		int32_t x, y;
		bool threatens;
	} cases[] = {
		{"an enemy twelve columns off", "Pawn", Side::Black, 387, 279, true},
		{"an enemy thirteen columns off", "Pawn", Side::Black, 386, 279, false},
		{"an enemy twelve rows and twelve columns off", "Rook", Side::Black, 387, 267, true},
		{"an enemy thirteen rows off", "Rook", Side::Black, 399, 266, false},
		{"a piece of the king's own side next to it", "Queen", Side::White, 398, 278, false},
		{"an enemy next to it", "Knight", Side::Black, 398, 279, true},
	};
	for(const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		const int32_t slot = place(c.type, c.side, c.x, c.y);
		const KingThreat threat = ofWhite();
		EXPECT_EQ(threat.threatened(), c.threatens);
		EXPECT_EQ(threat.count, c.threatens ? 1 : 0);
		if(c.threatens)
		{
			EXPECT_EQ(threat.nearest, slot);
			EXPECT_EQ(threat.distance, std::max(399 - c.x, 279 - c.y));
			EXPECT_EQ(threat.cells, (CellRect{c.x, c.y, 1, 1}));
		}
		MatchSetup(*match).removePiece(slot);
	}

	// Several: the nearest, and the cells they all span.
	place("Pawn", Side::Black, 390, 270);
	const int32_t nearest = place("Rook", Side::Black, 396, 277);
	place("Bishop", Side::Black, 388, 275);
	place("Bishop", Side::Black, 200, 140);
	const KingThreat threat = ofWhite();
	EXPECT_EQ(threat.count, 3);
	EXPECT_EQ(threat.nearest, nearest);
	EXPECT_EQ(threat.distance, 3);
	EXPECT_EQ(threat.cells, (CellRect{388, 270, 9, 8}));
	EXPECT_FALSE(KingThreat::of(*match, Side::Black).threatened());

	// A fallen king is threatened no more.
	MatchSetup(*match).removePiece(match->kingSlot(Side::White));
	EXPECT_FALSE(ofWhite().threatened());
}

TEST(ThreatWatchTest, TheNoticeShowsThreeSecondsAndAgainOnlyAfterTenQuietSeconds)
{
	const struct {
		// Milliseconds of playing time.
		int at;
		Side side;
		bool threatened;
		bool notice;
		bool lit;
	} frames[] = {
		{0, Side::White, false, false, false},
		{1000, Side::White, true, true, true},
		{1200, Side::White, true, true, true},
		// The mark flashes a quarter of a second lit, a quarter dark.
		{1300, Side::White, true, true, false},
		{1500, Side::White, true, true, true},
		{3990, Side::White, true, true, false},
		{4000, Side::White, true, false, true},
		{5000, Side::White, false, false, false},
		// Back within ten quiet seconds of the last threat seen (at 4 s): the
		// mark flashes, with no notice.
		{13900, Side::White, true, false, true},
		{14000, Side::White, false, false, false},
		{23800, Side::White, true, false, true},
		{23900, Side::White, false, false, false},
		// Ten quiet seconds after 23.8 s.
		{33800, Side::White, true, true, true},
		{36700, Side::White, true, true, false},
		{36800, Side::White, true, false, true},
		// The other side, after Tab, is watched afresh.
		{37000, Side::Black, true, true, true},
		{38000, Side::Black, false, true, false},
		{40000, Side::Black, false, false, false},
	};
	ThreatWatch watch;
	for(const auto &f : frames)
	{
		watch.look(f.side, f.threatened, sf::milliseconds(f.at));
		EXPECT_EQ(watch.threatened(), f.threatened) << "at " << f.at;
		EXPECT_EQ(watch.noticeShown(), f.notice) << "at " << f.at;
		EXPECT_EQ(watch.flashLit(), f.lit) << "at " << f.at;
	}
}

// Paused, the playing time stands still: the notice and the lit ring stay
// for as long as the frames are drawn, and a threat that comes back shows no
// second notice.
TEST_F(Threats, TheOverviewShowsTheNoticeAndRingsTheKingOnTheMap)
{
	build();
	send(keyPress(sf::Keyboard::Slash));
	send(keyPress(sf::Keyboard::Space));
	const sf::IntRect noticeArea(200, 56, 400, 44);
	const sf::Color ring = OverviewMap::threatRing;
	sf::Image image = frame();
	const sf::Image quiet = image;

	// Off, the overview shows nothing of it.
	const int32_t raider = place("Rook", Side::Black, 392, 275);
	image = frame();
	EXPECT_EQ(differing(image, quiet, noticeArea), 0);
	EXPECT_EQ(differing(image, quiet, OverviewMap::card), 0);
	send(keyPress(sf::Keyboard::M));
	image = frame();
	EXPECT_TRUE(screen->overview().threatWatch().noticeShown());
	EXPECT_EQ(screen->overview().matchNotes().threatText().getString(), "Your king is under attack");
	const sf::Image warned = image;
	EXPECT_GT(countPixels(image, OverviewMap::area(), ring), 0);

	EXPECT_GT(differing(warned, quiet, noticeArea), 100);

	// The raider gone, the ring goes; the notice keeps its three seconds,
	// which the pause holds.
	MatchSetup(*match).removePiece(raider);
	image = frame();
	EXPECT_EQ(countPixels(image, OverviewMap::area(), ring), 0);
	EXPECT_EQ(differing(image, warned, noticeArea), 0);

	// Back: the ring again.
	place("Knight", Side::Black, 395, 270);
	image = frame();
	EXPECT_GT(countPixels(image, OverviewMap::area(), ring), 0);
}

namespace {
	struct Shown {
		const char *what;
		sf::FloatRect box;
	};

	// The boxes of the words over the board that the frame draws.
	std::vector<Shown> wordsShown(const MatchScreen &screen)
	{
		std::vector<Shown> shown;
		const ControlPanel &panel = screen.panel();
		const MatchNotes &notes = screen.overview().matchNotes();
		if(!panel.noticeText().getString().isEmpty())
			shown.push_back({"the notice", panel.noticeText().getGlobalBounds()});
		if(!panel.messageText().getString().isEmpty())
			shown.push_back({"the message", panel.messageText().getGlobalBounds()});
		if(screen.overview().shown() && screen.paused())
			shown.push_back({"PAUSED", notes.pausedBackground().getGlobalBounds()});
		if(screen.overview().shown() && notes.threatShown())
			shown.push_back({"the warning", notes.threatText().getGlobalBounds()});
		if(screen.match().over())
		{
			shown.push_back({"the banner", panel.resultText().getGlobalBounds()});
			if(screen.overview().shown())
			{
				shown.push_back({"the result", notes.wordText().getGlobalBounds()});
				shown.push_back({"the length", notes.lengthLine().getGlobalBounds()});
			}
		}
		return shown;
	}

	void expectApart(const std::vector<Shown> &shown)
	{
		for(size_t a = 0; a < shown.size(); ++a)
			for(size_t b = a + 1; b < shown.size(); ++b)
				EXPECT_FALSE(shown[a].box.intersects(shown[b].box)) << shown[a].what << " covers " << shown[b].what;
	}
}

// The warning, "PAUSED" and the message F2 leaves each stand clear of the
// others; at the end the result stands alone, the warning gone with the
// match, though its three seconds are not over.
TEST_F(Threats, TheWarningKeepsClearOfTheOtherWordsAndEndsWithTheMatch)
{
	build();
	send(keyPress(sf::Keyboard::Slash));
	send(keyPress(sf::Keyboard::M));
	send(keyPress(sf::Keyboard::Space));
	place("Rook", Side::Black, 392, 275);
	frame();
	ASSERT_TRUE(screen->overview().matchNotes().threatShown());
	expectApart(wordsShown(*screen));
	screen->tell("Press F2 again to start a new match");
	frame();
	std::vector<Shown> shown = wordsShown(*screen);
	ASSERT_EQ(shown.size(), 3u);
	expectApart(shown);
	// Without the pause as well.
	send(keyPress(sf::Keyboard::Space));
	screen->prepareFrame();
	shown = wordsShown(*screen);
	ASSERT_EQ(shown.size(), 2u);
	expectApart(shown);

	MatchSetup(*match).removePiece(match->kingSlot(Side::Black));
	screen->update();
	ASSERT_EQ(match->result(), MatchResult::WhiteWins);
	frame();
	EXPECT_TRUE(screen->overview().threatWatch().noticeShown());
	EXPECT_FALSE(screen->overview().matchNotes().threatShown());
	EXPECT_EQ(screen->overview().matchNotes().wordText().getString(), "Victory");
	expectApart(wordsShown(*screen));
}

namespace {
	// The other machine of a network match, standing at a pause, with its
	// word over the board.
	class PausedElsewhere : public SharedMatch {
	public:
		bool playing() const override { return true; }
		bool paused() const override { return true; }
		void togglePause() override {}
		std::string notice() const override { return line; }

		std::string line;
	};
}

// A notice of two lines (a host that refused a player says why under its
// wait) takes more than its usual place: the message, "PAUSED" and the
// warning each stand below what is above them.
TEST_F(Threats, ANoticeOfTwoLinesKeepsTheOtherWordsBelowIt)
{
	build();
	PausedElsewhere shared;
	shared.line = "Waiting for a player on port 36920\nRefused a player: another version of the game";
	screen->share(shared);
	send(keyPress(sf::Keyboard::M));
	place("Rook", Side::Black, 392, 275);
	screen->update();
	ASSERT_TRUE(screen->paused());
	screen->tell("Saved to 2026-12-15-1530-seed-1234-step-4000.velmor-save");
	frame();
	const std::vector<Shown> shown = wordsShown(*screen);
	ASSERT_EQ(shown.size(), 4u);
	expectApart(shown);
	close();
}

TEST_F(Threats, HomeAndEndBringTheViewToTheKings)
{
	build();
	send(mouseWheel(5, 400, 280));
	// Zoomed in at cells of 12 pixels: 66 by 46 cells show, and the kings
	// in their corners show as far as the clamp lets the view go.
	send(keyPress(sf::Keyboard::Home));
	EXPECT_EQ(screen->view().position(), sf::Vector2f(800.f - 400 * 12, 560.f - 280 * 12));
	send(keyPress(sf::Keyboard::End));
	EXPECT_EQ(screen->view().position(), sf::Vector2f(0.f, 0.f));
	playAs(Side::Black);
	send(keyPress(sf::Keyboard::Home));
	EXPECT_EQ(screen->view().position(), sf::Vector2f(0.f, 0.f));

	// A king away from the edges is centred.
	Piece &king = piece(match->kingSlot(Side::White));
	king.x = 200;
	king.y = 100;
	send(keyPress(sf::Keyboard::End));
	const sf::Vector2f middle = screen->view().cellAt(400.f, 280.f);
	EXPECT_FLOAT_EQ(middle.x, 200.5f);
	EXPECT_FLOAT_EQ(middle.y, 100.5f);
}
