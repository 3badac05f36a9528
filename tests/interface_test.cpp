// The window and its frame loop: the frames-per-second title, the event table
// and the rule that keeps the window at its minimum size. The tests with a
// real window need an X display: run them under xvfb-run.

#include "app/GameWindow.h"

#include "app/Game.h"
#include "match/Match.h"
#include "screen/KeyState.h"
#include "screen/MatchScreen.h"
#include "screen/ScreenLayout.h"
#include "screen/WindowSize.h"
#include "screen/board/BoardPicture.h"
#include "screen/board/BoardView.h"
#include "support/Events.h"
#include "support/TestSupport.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {
	using test::keyPress;
	using test::plainEvent;

	struct TitleCase {
		float framesPerSecond;
		const char *title;
	};

	// General notation with six significant digits, as a text stream writes
	// a float by default.
	const TitleCase titleCases[] = {
		{59.8802f, "FPS: 59.8802. Velmor!"},
		{60.f, "FPS: 60. Velmor!"},
		{1234.5f, "FPS: 1234.5. Velmor!"},
		{0.f, "FPS: 0. Velmor!"},
		{1234567.f, "FPS: 1.23457e+06. Velmor!"},
	};

	sf::Event resizedTo(unsigned width, unsigned height)
	{
		sf::Event event = plainEvent(sf::Event::Resized);
		event.size.width = width;
		event.size.height = height;
		return event;
	}

	// The screen scrolls by the live keyboard at every update; the tests
	// hold no key, whatever the display's keyboard does.
	bool noKeyHeld(sf::Keyboard::Key)
	{
		return false;
	}

	// A GameWindow without its window: its frame counting alone. Even so it
	// needs an X display, as the window's graphics context is made with it.
	class FrameCount : public ::testing::Test {
	protected:
		void SetUp() override
		{
			if(!std::getenv("DISPLAY"))
				GTEST_SKIP() << "the GameWindow needs an X display";
			interface.reset(new GameWindow);
		}

		std::unique_ptr<GameWindow> interface;
	};

	// A GameWindow with its window open and its match built from the shipped
	// data set, in a folder of its own, logging to a file of the test's.
	class OpenInterface : public ::testing::Test {
	protected:
		void SetUp() override
		{
			if(!std::getenv("DISPLAY"))
				GTEST_SKIP() << "the window needs an X display";
			test::copyShippedResources(dir.path());
			inDir.reset(new test::InDirectory(dir.path()));
			log.reset(new test::LogCapture);
			savedKeys = keyIsPressed;
			keyIsPressed = &noKeyHeld;
			interface.reset(new GameWindow);
			ASSERT_TRUE(interface->init(7));
			ASSERT_TRUE(interface->game->match());
			ASSERT_TRUE(interface->game->screen());
			screen = interface->game->screen();
		}

		void TearDown() override
		{
			interface.reset();
			keyIsPressed = savedKeys;
		}

		// What the log gained while the call ran.
		template <class Call>
		std::string loggedBy(Call call)
		{
			const std::string before = log->text();
			call();
			const std::string after = log->text();
			EXPECT_EQ(after.compare(0, before.size(), before), 0) << "the log lost earlier entries";
			return after.substr(before.size());
		}

		std::string loggedBy(const sf::Event &event)
		{
			return loggedBy([&] { interface->handleEvent(event); });
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> inDir;
		std::unique_ptr<test::LogCapture> log;
		std::unique_ptr<GameWindow> interface;
		MatchScreen *screen = nullptr;
		KeyStateReader savedKeys = nullptr;
	};
}

TEST(InterfaceTitle, ShowsTheRateThenTheGameName)
{
	for(const TitleCase &c : titleCases)
		EXPECT_EQ(GameWindow::titleText(c.framesPerSecond), c.title) << c.framesPerSecond;
}

TEST_F(FrameCount, MeasuresOnlyAfterMoreThanHalfASecond)
{
	ASSERT_EQ(interface->frameCounter, 0);
	// Three passes within the half second, the last one at exactly 0.5 s.
	for(float t : {.1f, .3f, .5f})
		EXPECT_FALSE(interface->countFrame(t)) << t;
	EXPECT_EQ(interface->frameCounter, 3);
	EXPECT_EQ(interface->framesPerSecond, 0.f);

	EXPECT_TRUE(interface->countFrame(.5001f));
	EXPECT_NEAR(interface->framesPerSecond, 5.9988f, 1e-4f);
	// The pass that measured is the first of the next interval.
	EXPECT_EQ(interface->frameCounter, 1);

	EXPECT_FALSE(interface->countFrame(.2f));
	EXPECT_TRUE(interface->countFrame(.75f));
	EXPECT_NEAR(interface->framesPerSecond, 2.f / .75f, 1e-5f);
	EXPECT_EQ(interface->frameCounter, 1);
}

TEST_F(FrameCount, FirstFigureCountsFromConstruction)
{
	// A long start-up: the very first pass already measures, over no pass.
	EXPECT_TRUE(interface->countFrame(2.f));
	EXPECT_EQ(interface->framesPerSecond, 0.f);
	EXPECT_EQ(interface->frameCounter, 1);
}

TEST_F(OpenInterface, OpensAtTheMinimumSize)
{
	const sf::Vector2u minimum(ScreenLayout::windowWidth, ScreenLayout::windowHeight);
	EXPECT_EQ(interface->window.getSize(), minimum);
	EXPECT_EQ(windowSize, minimum);
	EXPECT_FALSE(interface->closeRequested);
	EXPECT_EQ(interface->frameCounter, 0);
	EXPECT_NE(log->entries().find("INFO:    Initiating interface\nINFO:    Loading behaviours"),
		std::string::npos);
}

TEST_F(OpenInterface, ResizeKeepsTheMinimumAndMapsOneUnitToOnePixel)
{
	struct ResizeCase {
		unsigned width, height;
		const char *logged;
		unsigned resultWidth, resultHeight;
	};
	const sf::Vector2u minimum(ScreenLayout::windowWidth, ScreenLayout::windowHeight);
	const ResizeCase cases[] = {
		{800, 600, "\nINFO:    Resized window"
			"\nWARNING: Window width too small, reverting to minimum"
			"\nWARNING: Window height too small, reverting to minimum", minimum.x, minimum.y},
		{1280, 700, "\nINFO:    Resized window"
			"\nWARNING: Window height too small, reverting to minimum", 1280, minimum.y},
		{1100, 800, "\nINFO:    Resized window", 1100, 800},
		{900, 1000, "\nINFO:    Resized window"
			"\nWARNING: Window width too small, reverting to minimum", minimum.x, 1000},
	};
	for(const ResizeCase &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
		interface->window.setSize(sf::Vector2u(c.width, c.height));
		ASSERT_EQ(interface->window.getSize(), sf::Vector2u(c.width, c.height));

		// The rule reads the window, not the event, which may be stale by
		// the time it is handled.
		EXPECT_EQ(loggedBy(resizedTo(1500, 1500)), c.logged);

		const sf::Vector2u expected(c.resultWidth, c.resultHeight);
		EXPECT_EQ(interface->window.getSize(), expected);
		EXPECT_EQ(windowSize, expected);
		const sf::View &view = interface->window.getView();
		EXPECT_EQ(view.getSize(), sf::Vector2f(expected));
		EXPECT_EQ(view.getCenter(), sf::Vector2f(expected) / 2.f);
		EXPECT_EQ(view.getViewport(), sf::FloatRect(0.f, 0.f, 1.f, 1.f));
	}
}

TEST_F(OpenInterface, ResizeRuleAloneLogsOnlyTheWarnings)
{
	interface->window.setSize(sf::Vector2u(1000, 700));
	EXPECT_EQ(loggedBy([&] { interface->applyResizeRule(); }),
		"\nWARNING: Window width too small, reverting to minimum"
		"\nWARNING: Window height too small, reverting to minimum");
	EXPECT_EQ(interface->window.getSize(), sf::Vector2u(ScreenLayout::windowWidth, ScreenLayout::windowHeight));
}

TEST_F(OpenInterface, LogsClosingAndKeysButNoOtherInput)
{
	struct EventCase {
		sf::Event event;
		const char *logged;
	};
	sf::Event moved = plainEvent(sf::Event::MouseMoved);
	moved.mouseMove.x = 500;
	moved.mouseMove.y = 300;
	sf::Event pressed = plainEvent(sf::Event::MouseButtonPressed);
	pressed.mouseButton.button = sf::Mouse::Left;
	pressed.mouseButton.x = 500;
	pressed.mouseButton.y = 300;
	sf::Event released = pressed;
	released.type = sf::Event::MouseButtonReleased;
	sf::Event wheel = plainEvent(sf::Event::MouseWheelMoved);
	wheel.mouseWheel.delta = -1;
	wheel.mouseWheel.x = 400;
	wheel.mouseWheel.y = 280;
	sf::Event text = plainEvent(sf::Event::TextEntered);
	text.text.unicode = 'a';
	sf::Event keyReleased = keyPress(sf::Keyboard::A);
	keyReleased.type = sf::Event::KeyReleased;

	const EventCase cases[] = {
		{keyPress(sf::Keyboard::A), "\nINFO:    Pressed key"},
		{keyPress(sf::Keyboard::Unknown), "\nINFO:    Pressed key"},
		{keyReleased, ""},
		{moved, ""},
		{pressed, ""},
		{released, ""},
		{wheel, ""},
		{plainEvent(sf::Event::MouseEntered), ""},
		{plainEvent(sf::Event::MouseLeft), ""},
		{plainEvent(sf::Event::LostFocus), ""},
		{plainEvent(sf::Event::GainedFocus), ""},
		{text, ""},
		{plainEvent(sf::Event::JoystickConnected), ""},
	};
	for(const EventCase &c : cases)
	{
		EXPECT_EQ(loggedBy(c.event), c.logged) << "event type " << c.event.type;
		EXPECT_FALSE(interface->closeRequested) << "event type " << c.event.type;
	}

	EXPECT_EQ(loggedBy(plainEvent(sf::Event::Closed)), "\nINFO:    Clicked close");
	EXPECT_TRUE(interface->closeRequested);
}

TEST_F(OpenInterface, PassesKeysAndMouseToTheMatch)
{
	const bool helpShown = screen->helpShown();
	interface->handleEvent(keyPress(sf::Keyboard::Slash));
	EXPECT_NE(screen->helpShown(), helpShown);

	sf::Event wheel = plainEvent(sf::Event::MouseWheelMoved);
	wheel.mouseWheel.delta = 2;
	wheel.mouseWheel.x = 400;
	wheel.mouseWheel.y = 280;
	interface->handleEvent(wheel);
	EXPECT_EQ(screen->view().zoomLevel(), 2);

	// The mouse position shows where an order's drag rectangle ends.
	sf::Event moved = plainEvent(sf::Event::MouseMoved);
	moved.mouseMove.x = 321;
	moved.mouseMove.y = 123;
	interface->handleEvent(moved);
	sf::Event pressed = plainEvent(sf::Event::MouseButtonPressed);
	pressed.mouseButton.button = sf::Mouse::Right;
	pressed.mouseButton.x = 400;
	pressed.mouseButton.y = 280;
	interface->handleEvent(pressed);
	EXPECT_TRUE(screen->ordering());
	screen->update();
	const sf::RectangleShape &drag = screen->dragRectangle();
	EXPECT_EQ(drag.getPosition(), sf::Vector2f(400.f, 280.f));
	EXPECT_EQ(drag.getPosition() + drag.getSize(), sf::Vector2f(321.f, 123.f));
	sf::Event released = pressed;
	released.type = sf::Event::MouseButtonReleased;
	interface->handleEvent(released);
	EXPECT_FALSE(screen->ordering());

	// With the mouse at the left edge, the view scrolls only while the
	// mouse is in the window.
	moved.mouseMove.x = 5;
	moved.mouseMove.y = 300;
	interface->handleEvent(moved);
	const sf::Vector2f start = screen->view().position();
	interface->handleEvent(plainEvent(sf::Event::MouseLeft));
	screen->update();
	EXPECT_EQ(screen->view().position(), start);
	interface->handleEvent(plainEvent(sf::Event::MouseEntered));
	screen->update();
	EXPECT_FLOAT_EQ(screen->view().position().x, start.x + BoardView::scrollStep * screen->view().zoomFactor());
	EXPECT_EQ(screen->view().position().y, start.y);
}

TEST_F(OpenInterface, IgnoresReleasesFocusAndText)
{
	// Zoomed in, so that the edges can scroll the view.
	sf::Event wheel = plainEvent(sf::Event::MouseWheelMoved);
	wheel.mouseWheel.delta = 2;
	wheel.mouseWheel.x = 400;
	wheel.mouseWheel.y = 280;
	interface->handleEvent(wheel);

	const bool helpShown = screen->helpShown();
	const bool paused = screen->paused();
	sf::Event released = keyPress(sf::Keyboard::Slash);
	released.type = sf::Event::KeyReleased;
	sf::Event text = plainEvent(sf::Event::TextEntered);
	text.text.unicode = '/';
	for(const sf::Event &event : {released, text, plainEvent(sf::Event::LostFocus), plainEvent(sf::Event::GainedFocus)})
		interface->handleEvent(event);
	EXPECT_EQ(screen->helpShown(), helpShown);
	EXPECT_EQ(screen->paused(), paused);

	// The mouse still counts as in the window: at the left edge the view
	// scrolls.
	sf::Event moved = plainEvent(sf::Event::MouseMoved);
	moved.mouseMove.x = 5;
	moved.mouseMove.y = 300;
	interface->handleEvent(moved);
	const sf::Vector2f start = screen->view().position();
	screen->update();
	EXPECT_FLOAT_EQ(screen->view().position().x, start.x + BoardView::scrollStep * screen->view().zoomFactor());
}

TEST_F(OpenInterface, EventsAfterCloseStillReachTheMatch)
{
	const bool paused = screen->paused();
	interface->handleEvent(plainEvent(sf::Event::Closed));
	EXPECT_EQ(loggedBy(keyPress(sf::Keyboard::Space)), "\nINFO:    Pressed key");
	EXPECT_NE(screen->paused(), paused);
	EXPECT_TRUE(interface->closeRequested);
}

TEST_F(OpenInterface, TheGameDrawsTheMatchWithDefaultStates)
{
	// Help hidden, so the board itself shows at the top-left.
	screen->handleEvent(keyPress(sf::Keyboard::Slash));
	ASSERT_FALSE(screen->helpShown());
	sf::RenderTexture target;
	ASSERT_TRUE(target.create(ScreenLayout::windowWidth, ScreenLayout::windowHeight));
	const sf::Color clear(10, 20, 30);
	// Cell (5, 5) is light and, at the start of a match, covered by nobody.
	const Board &board = interface->game->match()->board();
	const int cell = Board::countIndex(5, 5);
	const sf::Color cellColour = BoardPicture::cellColour(5, 5, board.blackCoverAt(cell), board.whiteCoverAt(cell),
		screen->controlledSide());
	EXPECT_EQ(cellColour, BoardPicture::lightGrey);
	const unsigned x = 5 * screen->view().zoomFactor() + 1, y = x;

	// States that would move everything away if they were passed on.
	sf::RenderStates moved;
	moved.transform.translate(300.f, 300.f);

	target.clear(clear);
	target.draw(*interface->game, moved);
	target.display();
	EXPECT_EQ(target.getTexture().copyToImage().getPixel(x, y), cellColour);
}
