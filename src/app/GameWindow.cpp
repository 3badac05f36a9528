#include "app/GameWindow.h"

#include "app/Game.h"
#include "app/Settings.h"
#include "foundation/Log.h"
#include "foundation/ResourcePaths.h"
#include "foundation/StopSignals.h"
#include "screen/MatchScreen.h"
#include "screen/ScreenLayout.h"
#include "screen/WindowSize.h"

#include <SFML/Graphics/View.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>

#include <csignal>
#include <iostream>
#include <sstream>

namespace {
	const unsigned minimumWidth = ScreenLayout::windowWidth;
	const unsigned minimumHeight = ScreenLayout::windowHeight;
	const float titleInterval = .5f;
	const sf::Time passSleep = sf::milliseconds(5);
}

void GameWindow::stopOnSignals()
{
	// Ctrl+C in the terminal, or a session manager ending the game, ends the
	// loop as the close button does, so the recording gets its closing hash
	// and end record and the log its last entries.
	StopSignals::catchThem();
}

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() = default;

void GameWindow::open()
{
	Log::info("Initiating interface");
	closeRequested = false;

	window.create(sf::VideoMode(minimumWidth, minimumHeight, 32), ResourcePaths::windowTitle,
		sf::Style::Titlebar | sf::Style::Close, sf::ContextSettings());
	window.setVerticalSyncEnabled(true);
	windowSize = window.getSize();
}

bool GameWindow::init(LoadedSave loaded, const std::string &path)
{
	open();
	game.reset(new Game(std::move(loaded)));
	frameCounter = 0;
	if(!game->screen())
	{
		Log::error(game->problem());
		std::cerr << game->problem() << std::endl;
		return false;
	}
	Log::info("Loaded the save " + path);
	game->screen()->tell("Loaded " + SaveKeys::shownName(path));
	return true;
}

bool GameWindow::init(uint32_t seed)
{
	open();

	// Building the match loads every data file, so its log entries come here.
	game.reset(new Game(seed));
	frameCounter = 0;
	if(!game->screen())
	{
		Log::error(game->problem());
		std::cerr << game->problem() << std::endl;
		return false;
	}
	return true;
}

void GameWindow::run()
{
	Log::info("Entering interface loop");
	while(!closeRequested)
	{
		if(StopSignals::asked())
		{
			Log::info(StopSignals::asked() == SIGINT ? "Interrupted" : "Asked to stop");
			break;
		}
		updateTitle();

		sf::Event event;
		while(window.pollEvent(event))
			handleEvent(event);

		game->update();

		window.clear(sf::Color(0, 0, 0, 255));
		window.draw(*game, sf::RenderStates::Default);
		window.display();

		sf::sleep(passSleep);
	}
	Log::info("Interface loop done");
}

void GameWindow::updateTitle()
{
	if(countFrame(frameClock.getElapsedTime().asSeconds()))
	{
		const int32_t speed = game && game->screen() ? game->screen()->replaySpeed() : 0;
		window.setTitle(titleText(framesPerSecond, speed));
		frameClock.restart();
	}
}

bool GameWindow::countFrame(float secondsSinceTitle)
{
	bool measured = false;
	if(secondsSinceTitle > titleInterval)
	{
		framesPerSecond = frameCounter / secondsSinceTitle;
		frameCounter = 0;
		measured = true;
	}
	// The pass that measured counts toward the next figure.
	++frameCounter;
	return measured;
}

std::string GameWindow::titleText(float framesPerSecond)
{
	return titleText(framesPerSecond, 0);
}

std::string GameWindow::titleText(float framesPerSecond, int32_t replaySpeed)
{
	std::ostringstream out;
	out << "FPS: " << framesPerSecond << ". ";
	if(replaySpeed > 0)
		out << "Replay speed " << replaySpeed << ". ";
	out << ResourcePaths::windowTitle;
	return out.str();
}

void GameWindow::handleEvent(const sf::Event &event)
{
	switch(event.type)
	{
		case sf::Event::Closed:
			Log::info("Clicked close");
			closeRequested = true;
			break;
		case sf::Event::Resized:
			Log::info("Resized window");
			applyResizeRule();
			break;
		case sf::Event::KeyPressed:
			Log::info("Pressed key");
			// F2, F5 and F9 may put another game in the window: it shows the
			// overview as the player last left it.
			if(saveKeys.handleKey(event.key.code, game))
			{
				if(settings && game && game->screen())
					game->screen()->showOverview(settings->overviewShown());
				break;
			}
			if(game && game->screen())
				game->screen()->handleEvent(event);
			// M shows or hides the overview: the settings keep it from then on.
			if(event.key.code == sf::Keyboard::M && settings && game && game->screen())
				settings->rememberOverview(game->screen()->overview().shown());
			break;
		case sf::Event::MouseWheelMoved:
		case sf::Event::MouseButtonPressed:
		case sf::Event::MouseButtonReleased:
		case sf::Event::MouseMoved:
		case sf::Event::MouseEntered:
		case sf::Event::MouseLeft:
			if(game && game->screen())
				game->screen()->handleEvent(event);
			break;
		default:
			break;
	}
}

void GameWindow::applyResizeRule()
{
	// The size the window reports now, not the one the event carried: a
	// later resize may already have arrived.
	sf::Vector2u reported = window.getSize();
	float w = static_cast<float>(reported.x);
	float h = static_cast<float>(reported.y);
	if(w < minimumWidth)
	{
		Log::warning("Window width too small, reverting to minimum");
		w = minimumWidth;
	}
	if(h < minimumHeight)
	{
		Log::warning("Window height too small, reverting to minimum");
		h = minimumHeight;
	}
	window.setSize(sf::Vector2u(static_cast<unsigned>(w), static_cast<unsigned>(h)));
	window.setView(sf::View(sf::FloatRect(0.f, 0.f, w, h)));
	windowSize = window.getSize();
}
