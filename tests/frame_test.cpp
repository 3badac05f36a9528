// The frame as the game draws it, for less, against the plain way: every
// layer whole, blended, one sprite a piece. The two must agree pixel for
// pixel over the states a match shows, with the shipped pictures and with
// panel pictures that leave the cheap way no shortcut.

#include "screen/MatchScreen.h"

#include "board/Board.h"
#include "foundation/PausableClock.h"
#include "foundation/Random.h"
#include "match/Match.h"
#include "match/MatchSetup.h"
#include "match/MatchStats.h"
#include "screen/KeyState.h"
#include "screen/panel/ControlPanel.h"
#include "screen/ScreenLayout.h"
#include "screen/WindowSize.h"
#include "support/Events.h"
#include "support/Pictures.h"
#include "support/SharedContext.h"
#include "support/TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>

namespace {
	using test::keyPress;
	using test::mouseButton;
	using test::mouseMove;
	using test::mouseWheel;

	// The key the scrolling reads as held, none when Unknown.
	sf::Keyboard::Key heldKey = sf::Keyboard::Unknown;

	bool isHeld(sf::Keyboard::Key key)
	{
		return key == heldKey;
	}

	// Where a frame is drawn: a render texture, or a real window, whose
	// pixels the renderer may lay in another byte order and paint by other
	// ways.
	enum class Target { Texture, Window };

	// Draws into a target of the window's size with the one-to-one view the
	// resize rule sets, cleared as the game's loop clears, and reads it back.
	sf::Image render(Target kind, sf::Vector2u size, const std::function<void(sf::RenderTarget &)> &paint)
	{
		const sf::View oneToOne(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)));
		if(kind == Target::Texture)
		{
			sf::RenderTexture target;
			EXPECT_TRUE(target.create(size.x, size.y));
			target.setView(oneToOne);
			target.clear(sf::Color(0, 0, 0, 255));
			paint(target);
			target.display();
			return target.getTexture().copyToImage();
		}
		sf::RenderWindow window(sf::VideoMode(size.x, size.y, 32), "Velmor frame test", sf::Style::Titlebar);
		EXPECT_EQ(window.getSize(), size);
		window.setView(oneToOne);
		window.clear(sf::Color(0, 0, 0, 255));
		paint(window);
		// Read before it is shown, while the picture is still the one drawn.
		sf::Texture copy;
		EXPECT_TRUE(copy.create(size.x, size.y));
		copy.update(window);
		return copy.copyToImage();
	}

	// The panel pictures: the shipped one, and two that the strips cannot
	// stand for alone.
	enum class Panel { Shipped, HolesInStrips, PaintOverBoard };

	// Changes a rectangle of both halves of the panel picture to the colour.
	void paintBothHalves(sf::Image &picture, const sf::IntRect &area, sf::Color colour)
	{
		for(int half = 0; half < 2; ++half)
			for(int x = area.left; x < area.left + area.width; ++x)
				for(int y = area.top; y < area.top + area.height; ++y)
					picture.setPixel(half * ScreenLayout::panelHalfWidth + x, y, colour);
	}

	void writePanel(const test::TempDir &dir, Panel panel)
	{
		if(panel == Panel::Shipped)
			return;
		const std::string path = dir / "Resources/Images/Interface.png";
		sf::Image picture;
		ASSERT_TRUE(picture.loadFromFile(path));
		if(panel == Panel::HolesInStrips)
		{
			// A see-through hole in the right strip, a half see-through one
			// in the bottom strip and one below the window's first 768 rows.
			paintBothHalves(picture, sf::IntRect(900, 300, 40, 40), sf::Color::Transparent);
			paintBothHalves(picture, sf::IntRect(300, 600, 60, 30), sf::Color(200, 30, 30, 128));
			paintBothHalves(picture, sf::IntRect(100, 800, 60, 30), sf::Color::Transparent);
		}
		else
		{
			// Opaque and half see-through paint over the board area.
			paintBothHalves(picture, sf::IntRect(100, 100, 50, 50), sf::Color(20, 200, 20));
			paintBothHalves(picture, sf::IntRect(500, 400, 80, 40), sf::Color(20, 20, 200, 100));
		}
		ASSERT_TRUE(picture.saveToFile(path));
	}

	// One state of the screen, reached by the player's input.
	struct FrameCase {
		const char *what;
		bool helpShown;
		// Tab presses: 1 gives Black, 2 White again with her half shown.
		int switches;
		// Wheel steps at the mouse point, then frames with a key held.
		int zoom;
		int mouseX;
		int mouseY;
		sf::Keyboard::Key scroll;
		int scrollFrames;
		// Frames shown before the picture: the selection blinks out for the
		// first 12 of every 48.
		int frames;
		// 0: no drag; Left: selecting; Right: ordering.
		int drag;
		bool over;
		sf::Vector2u window;
		// Whether the board stands on whole pixels.
		bool wholePixels;
		// Whether the overview (M) shows.
		bool overview = false;
		// Whether the match keeps its record, for three seconds of play
		// before the frames, and the graphs (G) show.
		bool graphs = false;
	};

	const sf::Vector2u normalWindow(ScreenLayout::windowWidth, ScreenLayout::windowHeight);
	const sf::Vector2u largeWindow(1280, 900);
	const sf::Keyboard::Key noKey = sf::Keyboard::Unknown;

	const FrameCase frameCases[] = {
		{"as a match starts", true, 0, 0, 0, 0, noKey, 0, 0, 0, false, normalWindow, true},
		{"help hidden, selection out", false, 0, 0, 0, 0, noKey, 0, 0, 0, false, normalWindow, true},
		{"help hidden, selection in", false, 0, 0, 0, 0, noKey, 0, 20, 0, false, normalWindow, true},
		{"Black's side", false, 1, 0, 0, 0, noKey, 0, 20, 0, false, normalWindow, true},
		{"White's half again", false, 2, 0, 0, 0, noKey, 0, 5, 0, false, normalWindow, true},
		{"level 4 on whole pixels", false, 0, 4, 400, 280, noKey, 0, 20, 0, false, normalWindow, true},
		{"level 4 on fractions", false, 1, 4, 401, 279, sf::Keyboard::Right, 3, 20, 0, false, normalWindow, false},
		{"level 1 on half pixels", false, 0, 1, 401, 279, noKey, 0, 20, 0, false, normalWindow, false},
		{"selecting", false, 0, 0, 0, 0, noKey, 0, 20, 1, false, normalWindow, true},
		{"ordering at level 4", false, 1, 4, 300, 200, noKey, 0, 5, 2, false, normalWindow, true},
		{"the match over", false, 0, 0, 0, 0, noKey, 0, 20, 0, true, normalWindow, true},
		{"the match over under the help", true, 1, 0, 0, 0, noKey, 0, 20, 0, true, normalWindow, true},
		{"a larger window", false, 0, 0, 0, 0, noKey, 0, 20, 0, false, largeWindow, true},
		{"a larger window, Black's side", false, 1, 0, 0, 0, noKey, 0, 20, 0, false, largeWindow, true},
		{"a larger window at level 4", false, 2, 4, 400, 280, noKey, 0, 20, 1, false, largeWindow, true},
		{"a larger window under the help", true, 0, 4, 400, 280, noKey, 0, 20, 0, false, largeWindow, true},
		{"overview, selection in", false, 0, 0, 0, 0, noKey, 0, 20, 0, false, normalWindow, true, true},
		{"overview, selection out", false, 1, 0, 0, 0, noKey, 0, 0, 0, false, normalWindow, true, true},
		{"overview while selecting", false, 0, 0, 0, 0, noKey, 0, 20, 1, false, normalWindow, true, true},
		{"overview at level 4", false, 1, 4, 400, 280, noKey, 0, 20, 2, false, normalWindow, true, true},
		{"overview on half pixels", false, 0, 1, 401, 279, noKey, 0, 20, 0, false, normalWindow, false, true},
		{"overview, the match over", false, 0, 0, 0, 0, noKey, 0, 20, 0, true, normalWindow, true, true},
		{"overview in a larger window", false, 0, 0, 0, 0, noKey, 0, 20, 0, false, largeWindow, true, true},
		{"graphs", false, 0, 0, 0, 0, noKey, 0, 20, 0, false, normalWindow, true, false, true},
		{"graphs, Black's side at level 4", false, 1, 4, 400, 280, noKey, 0, 20, 1, false, normalWindow, true, false,
			true},
		{"graphs on half pixels", false, 0, 1, 401, 279, noKey, 0, 20, 0, false, normalWindow, false, false, true},
		{"graphs by themselves at the end", false, 0, 0, 0, 0, noKey, 0, 20, 0, true, normalWindow, true, false, true},
		{"graphs at the end under the overview", false, 0, 0, 0, 0, noKey, 0, 20, 0, true, normalWindow, true, true,
			true},
		{"graphs in a larger window", false, 2, 0, 0, 0, noKey, 0, 20, 0, false, largeWindow, true, true, true},
	};

	// A panel picture other than the shipped one changes what shows through
	// the panel and what it paints over the board, and nothing of how the
	// board itself is drawn: these cases, one of each thing that changes what
	// lies under the panel (the help, the window's size, the board on whole
	// pixels or not, the overview, the graphs, the end), stand for the rest,
	// which the shipped picture goes through all of.
	const char *const underThePanel[] = {"as a match starts", "help hidden, selection in", "level 4 on fractions",
		"level 1 on half pixels", "the match over under the help", "a larger window",
		"a larger window under the help", "overview on half pixels", "overview, the match over",
		"graphs at the end under the overview", "graphs in a larger window"};

	bool drawnUnder(Panel panel, const FrameCase &state)
	{
		if(panel == Panel::Shipped)
			return true;
		for(const char *what : underThePanel)
			if(std::string(what) == state.what)
				return true;
		return false;
	}

	class FrameTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			savedSize = windowSize;
			savedKeys = keyIsPressed;
			keyIsPressed = &isHeld;
			heldKey = noKey;
			test::copyShippedResources(dir.path());
		}

		void TearDown() override
		{
			screen.reset();
			stats.reset();
			match.reset();
			keyIsPressed = savedKeys;
			windowSize = savedSize;
		}

		// A match of a few hundred pieces of every type and both sides,
		// about a third of them selected, and its screen in the state.
		void show(const FrameCase &state)
		{
			windowSize = state.window;
			test::InDirectory here(dir.path());
			std::string problem;
			match = Match::load(7, problem);
			ASSERT_TRUE(match) << problem;
			screen.reset(new MatchScreen(*match, PausableClock()));

			Random layout(2024);
			for(int placed = 0; placed < 400;)
			{
				int32_t x = layout.below(Board::width);
				int32_t y = layout.below(Board::height);
				if(match->board().occupantAt(Board::countIndex(x, y)) != -1)
					continue;
				Side side = layout.below(2) ? Side::White : Side::Black;
				int32_t slot = MatchSetup(*match).placePiece(*match->chessSet()[layout.below(6)], side, x, y);
				MatchSetup(*match).editPiece(slot).selected = layout.below(3) == 0;
				++placed;
			}
			// Selected pieces all around the board's top-left corner, where
			// the widest view shows them.
			for(int32_t x = 0; x < 40; x += 3)
				if(match->board().occupantAt(Board::countIndex(x, 20)) == -1)
					MatchSetup(*match).editPiece(MatchSetup(*match).placePiece(*match->chessSet()[x % 6], x % 2 ? Side::White : Side::Black,
						x, 20)).selected = true;

			// One step writes the count texts; then the match stands still
			// while the frames go on.
			stats.reset();
			if(state.graphs)
			{
				stats.reset(new MatchStats(*match));
				screen->setRecord(stats.get());
				for(int32_t step = 0; step < 3 * MatchStats::sampleInterval; ++step)
				{
					match->step();
					stats->stepMade();
				}
			}
			screen->update();
			send(keyPress(sf::Keyboard::Space));
			if(!state.helpShown)
				send(keyPress(sf::Keyboard::Slash));
			for(int i = 0; i < state.switches; ++i)
				send(keyPress(sf::Keyboard::Tab));
			if(state.overview)
				send(keyPress(sf::Keyboard::M));
			// At the end they show by themselves.
			if(state.graphs && !state.over)
				send(keyPress(sf::Keyboard::G));
			// The mouse over a Button, so that one highlight shows, and away
			// from the edges that scroll.
			send(mouseMove(830, 100));
			if(state.zoom != 0)
				send(mouseWheel(state.zoom, state.mouseX, state.mouseY));
			heldKey = state.scroll;
			for(int i = 0; i < state.scrollFrames; ++i)
				screen->update();
			heldKey = noKey;
			while(screen->frameCount() < state.frames)
				screen->update();
			if(state.drag != 0)
			{
				sf::Mouse::Button button = state.drag == 1 ? sf::Mouse::Left : sf::Mouse::Right;
				send(mouseMove(150, 150));
				send(mouseButton(sf::Event::MouseButtonPressed, button, 150, 150));
				send(mouseMove(450, 350));
				screen->update();
			}
			if(state.over)
			{
				send(keyPress(sf::Keyboard::Space));
				MatchSetup(*match).removePiece(match->kingSlot(Side::Black));
				screen->update();
			}
			// The frame as the events after the last update left it.
			screen->prepareFrame();
		}

		void send(const sf::Event &event)
		{
			screen->handleEvent(event);
		}

		test::TempDir dir;
		sf::Vector2u savedSize;
		KeyStateReader savedKeys = nullptr;
		std::unique_ptr<Match> match;
		std::unique_ptr<MatchStats> stats;
		std::unique_ptr<MatchScreen> screen;
	};

	int distinctColours(const sf::Image &image)
	{
		std::set<uint32_t> colours;
		const sf::Uint8 *pixels = image.getPixelsPtr();
		const size_t count = static_cast<size_t>(image.getSize().x) * image.getSize().y;
		for(size_t i = 0; i < count && colours.size() < 100; ++i)
			colours.insert(pixels[4 * i] | pixels[4 * i + 1] << 8 | pixels[4 * i + 2] << 16 | uint32_t(pixels[4 * i + 3]) << 24);
		return static_cast<int>(colours.size());
	}
}

// Each panel picture a test of its own: every frame case draws its match and
// screen again in two kinds of target, which takes minutes in the sanitizer
// build when the three run in one. The shipped picture goes through every
// case, the two made here through those that change what lies under them.
class PlainWayTest : public FrameTest, public ::testing::WithParamInterface<Panel> {
};

TEST_P(PlainWayTest, PaintsWhatThePlainWayPaints)
{
	writePanel(dir, GetParam());
	int drawn = 0;
	for(const FrameCase &state : frameCases)
	{
		if(!drawnUnder(GetParam(), state))
			continue;
		++drawn;
		SCOPED_TRACE(state.what);
		show(state);
		ASSERT_EQ(screen->helpShown(), state.helpShown);
		ASSERT_EQ(screen->controlledSide(), state.switches % 2 ? Side::Black : Side::White);
		ASSERT_EQ(screen->selecting() || screen->ordering(), state.drag != 0);
		ASSERT_EQ(match->over(), state.over);
		ASSERT_EQ(screen->overview().shown(), state.overview);
		ASSERT_EQ(screen->graphs().shown(), state.graphs);
		const sf::Vector2f at = screen->view().position();
		ASSERT_EQ(at.x == std::floor(at.x) && at.y == std::floor(at.y), state.wholePixels)
			<< "the board at " << at.x << ", " << at.y;

		for(Target kind : {Target::Texture, Target::Window})
		{
			SCOPED_TRACE(kind == Target::Texture ? "render texture" : "window");
			sf::Image plain = render(kind, state.window, [&](sf::RenderTarget &target) {
				screen->drawPlainly(target);
			});
			sf::Image game = render(kind, state.window, [&](sf::RenderTarget &target) { target.draw(*screen); });
			ASSERT_EQ(game.getSize(), plain.getSize());
			EXPECT_GT(distinctColours(plain), 20);
			EXPECT_EQ(test::differingPixels(game, plain), 0);
		}
	}
	// Every case named is one of the table's: none is left out unseen.
	EXPECT_EQ(drawn, GetParam() == Panel::Shipped ? int(std::size(frameCases)) : int(std::size(underThePanel)));
}

std::string panelName(const ::testing::TestParamInfo<Panel> &info)
{
	const char *const names[] = {"ShippedPanel", "HolesInTheStrips", "PaintOverTheBoard"};
	return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Panels, PlainWayTest,
	::testing::Values(Panel::Shipped, Panel::HolesInStrips, Panel::PaintOverBoard), panelName);

TEST_F(FrameTest, ThePanelHidesAroundTheBoardOnlyWhereItIsOpaque)
{
	// What lies under the panel outside the board area need not be drawn
	// only where every pixel of the picture there is opaque.
	struct HideCase {
		Panel panel;
		int switches;
		sf::FloatRect area;
		bool hides;
	};
	const sf::FloatRect window(0.f, 0.f, 1024.f, 768.f);
	const HideCase cases[] = {
		{Panel::Shipped, 0, window, true},
		{Panel::Shipped, 1, window, true},
		{Panel::Shipped, 2, window, true},
		{Panel::Shipped, 1, sf::FloatRect(0.f, 0.f, 1024.f, 1024.f), true},
		// Past the picture's half the board shows, or the other half does.
		{Panel::Shipped, 1, sf::FloatRect(0.f, 0.f, 1280.f, 900.f), false},
		{Panel::Shipped, 0, sf::FloatRect(0.f, 0.f, 1280.f, 900.f), false},
		{Panel::Shipped, 0, sf::FloatRect(-10.f, 0.f, 1024.f, 768.f), false},
		{Panel::HolesInStrips, 0, window, false},
		{Panel::HolesInStrips, 1, window, false},
		{Panel::PaintOverBoard, 0, window, true},
		{Panel::PaintOverBoard, 1, window, true},
	};
	for(const HideCase &data : cases)
	{
		SCOPED_TRACE("panel " + std::to_string(static_cast<int>(data.panel)) + ", " + std::to_string(data.switches)
			+ " switches, area " + std::to_string(data.area.width) + " x " + std::to_string(data.area.height));
		test::copyShippedResources(dir.path());
		writePanel(dir, data.panel);
		FrameCase state = frameCases[1];
		state.switches = data.switches;
		show(state);
		EXPECT_EQ(screen->panel().hidesAroundBoard(data.area), data.hides);
	}
}

TEST_F(FrameTest, TheHelpPictureHidesOnlyWhatItCovers)
{
	// The shipped help picture is opaque and as large as the window at its
	// starting size: it hides all of it, and not a larger window.
	struct HelpCase {
		sf::FloatRect area;
		bool hides;
	};
	const HelpCase cases[] = {
		{sf::FloatRect(0.f, 0.f, 1024.f, 768.f), true},
		{sf::FloatRect(100.f, 50.f, 700.f, 600.f), true},
		{sf::FloatRect(0.f, 0.f, 1280.f, 900.f), false},
		{sf::FloatRect(0.f, 0.f, 1024.f, 769.f), false},
		{sf::FloatRect(-1.f, 0.f, 1024.f, 768.f), false},
	};
	show(frameCases[0]);
	for(const HelpCase &data : cases)
		EXPECT_EQ(screen->panel().helpHides(data.area), data.hides)
			<< data.area.left << ", " << data.area.top << ", " << data.area.width << " x " << data.area.height;

	// A help picture with one see-through pixel hides the window no more.
	sf::Image picture;
	ASSERT_TRUE(picture.loadFromFile(dir / "Resources/Images/Help.png"));
	picture.setPixel(1000, 700, sf::Color::Transparent);
	ASSERT_TRUE(picture.saveToFile(dir / "Resources/Images/Help.png"));
	show(frameCases[0]);
	EXPECT_FALSE(screen->panel().helpHides(sf::FloatRect(0.f, 0.f, 1024.f, 768.f)));
	EXPECT_TRUE(screen->panel().helpHides(sf::FloatRect(0.f, 0.f, 800.f, 560.f)));
}
