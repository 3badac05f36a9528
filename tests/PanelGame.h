#pragma once

// A Game built in a throw-away copy of the shipped data set, with a Button list
// the test writes itself and a fake keyboard, plus the few helpers the panel,
// input and command tests share. Building a Game needs a display: run these
// tests under xvfb-run.

#include "support/TestSupport.h"

#include "screen/KeyState.h"
#include "board/Board.h"
#include "content/ChessSet.h"
#include "match/Game.h"
#include "match/PiecePool.h"

#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace paneltest {
	// The one key the fake keyboard holds down; Unknown holds none.
	inline sf::Keyboard::Key heldKey = sf::Keyboard::Unknown;

	inline bool fakeKeyboard(sf::Keyboard::Key key)
	{
		return heldKey != sf::Keyboard::Unknown && key == heldKey;
	}

	inline sf::Event keyPress(sf::Keyboard::Key code)
	{
		sf::Event event{};
		event.type = sf::Event::KeyPressed;
		event.key.code = code;
		return event;
	}

	inline sf::Event mouseButton(sf::Event::EventType type, sf::Mouse::Button button, int x, int y)
	{
		sf::Event event{};
		event.type = type;
		event.mouseButton.button = button;
		event.mouseButton.x = x;
		event.mouseButton.y = y;
		return event;
	}

	inline sf::Event mousePress(sf::Mouse::Button button, int x, int y)
	{
		return mouseButton(sf::Event::MouseButtonPressed, button, x, y);
	}

	inline sf::Event mouseRelease(sf::Mouse::Button button, int x, int y)
	{
		return mouseButton(sf::Event::MouseButtonReleased, button, x, y);
	}

	inline sf::Event mouseMove(int x, int y)
	{
		sf::Event event{};
		event.type = sf::Event::MouseMoved;
		event.mouseMove.x = x;
		event.mouseMove.y = y;
		return event;
	}

	inline sf::Event mouseWheel(int delta, int x, int y)
	{
		sf::Event event{};
		event.type = sf::Event::MouseWheelMoved;
		event.mouseWheel.delta = delta;
		event.mouseWheel.x = x;
		event.mouseWheel.y = y;
		return event;
	}

	inline sf::Event plainEvent(sf::Event::EventType type)
	{
		sf::Event event{};
		event.type = type;
		return event;
	}

	const sf::Color hoverColour(0, 128, 128, 128);

	class PanelGame : public ::testing::Test {
	protected:
		void SetUp() override
		{
			savedKeys = keyIsPressed;
			heldKey = sf::Keyboard::Unknown;
			keyIsPressed = &fakeKeyboard;
			test::copyShippedResources(dir.path());
		}

		void TearDown() override
		{
			game.reset();
			here.reset();
			keyIsPressed = savedKeys;
			heldKey = sf::Keyboard::Unknown;
		}

		// Builds the Game over this Button list (no Buttons by default). The
		// kings stand at (0, 0) and (399, 279); the board is unzoomed at the
		// window's top-left corner, two pixels a cell.
		Game &build(const std::string &buttons = "")
		{
			test::writeFile(dir / "Resources/buttons", buttons);
			here = std::make_unique<test::InDirectory>(dir.path());
			std::srand(7);
			game = std::make_unique<Game>();
			EXPECT_TRUE(game->usable);
			return *game;
		}

		PieceType &type(const std::string &name)
		{
			for(const std::unique_ptr<PieceType> &entry : *game->chessSet)
				if(entry->name == name)
					return *entry;
			ADD_FAILURE() << "no piece type " << name;
			return *game->chessSet->front();
		}

		int32_t place(const std::string &typeName, Side side, int32_t x, int32_t y)
		{
			return game->pool->place(*game->board, &type(typeName), side, x, y);
		}

		Piece &piece(int32_t slot)
		{
			return game->pool->pieces[slot];
		}

		void send(const sf::Event &event)
		{
			game->handleEvent(event);
		}

		int32_t &energyRate(const std::string &typeName, Side side)
		{
			PieceType &t = type(typeName);
			return side == Side::White ? t.whiteEnergyRate : t.blackEnergyRate;
		}

		int32_t &blockChance(const std::string &typeName, Side side)
		{
			PieceType &t = type(typeName);
			return side == Side::White ? t.whiteBlockChance : t.blackBlockChance;
		}

		const Behaviour *&behaviour(const std::string &typeName, Side side)
		{
			PieceType &t = type(typeName);
			return side == Side::White ? t.whiteBehaviour : t.blackBehaviour;
		}

		int32_t &money(Side side)
		{
			return side == Side::White ? game->whiteMoney : game->blackMoney;
		}

	protected:
		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		std::unique_ptr<Game> game;
		KeyStateReader savedKeys = nullptr;
	};
}
