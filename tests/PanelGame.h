#pragma once

// A Match and its MatchScreen built in a throw-away copy of the shipped data
// set, with a Button list the test writes itself and a fake keyboard, plus the
// few helpers the panel, input and command tests share. Building a screen
// needs a display: run these tests under xvfb-run.

#include "support/Events.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

#include "board/Board.h"
#include "board/Piece.h"
#include "content/ChessSet.h"
#include "foundation/PausableClock.h"
#include "foundation/ResourcePaths.h"
#include "match/Match.h"
#include "match/SideSettings.h"
#include "match/MatchSetup.h"
#include "screen/KeyState.h"
#include "screen/MatchScreen.h"
#include "screen/ScreenLayout.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

// Readable failures for the cells a selection or an order covers.
inline void PrintTo(const CellRect &cells, std::ostream *out)
{
	*out << "{" << cells.left << ", " << cells.top << ", " << cells.width << ", " << cells.height << "}";
}

namespace paneltest {
	using test::keyPress;
	using test::mouseButton;
	using test::mouseMove;
	using test::mousePress;
	using test::mouseRelease;
	using test::mouseWheel;
	using test::plainEvent;

	// The one key the fake keyboard holds down; Unknown holds none.
	inline sf::Keyboard::Key heldKey = sf::Keyboard::Unknown;

	inline bool fakeKeyboard(sf::Keyboard::Key key)
	{
		return heldKey != sf::Keyboard::Unknown && key == heldKey;
	}

	const sf::Color hoverColour(0, 128, 128, 128);

	// The area's pixels of the colour.
	inline int countPixels(const sf::Image &image, const sf::IntRect &area, sf::Color colour)
	{
		int count = 0;
		for(int x = area.left; x < area.left + area.width; ++x)
			for(int y = area.top; y < area.top + area.height; ++y)
				count += image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) == colour;
		return count;
	}

	// The area's pixels that differ between the two pictures.
	inline int differing(const sf::Image &a, const sf::Image &b, const sf::IntRect &area)
	{
		return test::differingPixels(a, b, area);
	}

	// While it lives, the screen reads the fake keyboard, holding no key at
	// first; the live one comes back when it goes.
	class FakeKeyboard {
	public:
		FakeKeyboard() : saved(keyIsPressed)
		{
			heldKey = sf::Keyboard::Unknown;
			keyIsPressed = &fakeKeyboard;
		}

		~FakeKeyboard()
		{
			keyIsPressed = saved;
			heldKey = sf::Keyboard::Unknown;
		}

		FakeKeyboard(const FakeKeyboard &) = delete;
		FakeKeyboard &operator=(const FakeKeyboard &) = delete;

	private:
		KeyStateReader saved;
	};

	class PanelGame : public ::testing::Test {
	protected:
		static constexpr uint32_t seed = 7;

		void SetUp() override
		{
			keyboard.reset(new FakeKeyboard);
			test::copyShippedResources(dir.path());
		}

		void TearDown() override
		{
			close();
			keyboard.reset();
		}

		// Builds the match and its screen over this Button list (no Buttons
		// by default). The kings stand at (0, 0) and (399, 279); the board is
		// unzoomed at the window's top-left corner, two pixels a cell, and
		// the player commands White.
		MatchScreen &build(const std::string &buttons = "")
		{
			test::writeFile(dir / ResourcePaths::buttonListFile, buttons);
			return open();
		}

		// Builds them over the data set as the folder holds it now, in place
		// of any built before.
		MatchScreen &open()
		{
			close();
			here = std::make_unique<test::InDirectory>(dir.path());
			std::string problem;
			match = Match::load(seed, problem);
			if(!match)
			{
				// Nothing of the test can run without a match.
				ADD_FAILURE() << "the data set makes no match: " << problem;
				throw std::runtime_error(problem);
			}
			screen = std::make_unique<MatchScreen>(*match, PausableClock());
			return *screen;
		}

		void close()
		{
			screen.reset();
			match.reset();
			here.reset();
		}

		const PieceType &type(const std::string &name)
		{
			const PieceType *found = match->typeNamed(name);
			if(!found)
			{
				ADD_FAILURE() << "no piece type " << name;
				return *match->chessSet().front();
			}
			return *found;
		}

		int32_t place(const std::string &typeName, Side side, int32_t x, int32_t y)
		{
			return MatchSetup(*match).placePiece(type(typeName), side, x, y);
		}

		Piece &piece(int32_t slot)
		{
			return MatchSetup(*match).editPiece(slot);
		}

		TypeSettings &settings(const std::string &typeName, Side side)
		{
			return MatchSetup(*match).editSettings(side, type(typeName));
		}

		void send(const sf::Event &event)
		{
			screen->handleEvent(event);
		}

		void playAs(Side side)
		{
			if(screen->controlledSide() != side)
				screen->switchControl();
		}

		// The window as the game draws it, the frame prepared first.
		sf::Image frame()
		{
			sf::RenderTexture target;
			EXPECT_TRUE(target.create(ScreenLayout::windowWidth, ScreenLayout::windowHeight));
			target.clear(sf::Color::Black);
			screen->prepareFrame();
			target.draw(*screen);
			target.display();
			return target.getTexture().copyToImage();
		}

		// The board picture as last uploaded: what the window shows of it.
		sf::Image shownBoard() const
		{
			return screen->picture().texture().copyToImage();
		}

	protected:
		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		std::unique_ptr<Match> match;
		std::unique_ptr<MatchScreen> screen;
		std::unique_ptr<FakeKeyboard> keyboard;
	};
}
