// The window at other sizes: a window wider than 1024 shows the panel it
// shows at 1024, from the start as after a Tab, and nothing of it beyond.

#include "PanelGame.h"

#include "screen/ScreenLayout.h"
#include "screen/WindowSize.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>

using namespace paneltest;

namespace {
	const sf::Color clearColour(255, 0, 255);

	class Layout : public PanelGame {
	protected:
		void SetUp() override
		{
			PanelGame::SetUp();
			savedSize = windowSize;
		}

		void TearDown() override
		{
			windowSize = savedSize;
			PanelGame::TearDown();
		}

		// The frame in a window of that size, one unit a pixel.
		sf::Image frame(sf::Vector2u size)
		{
			windowSize = size;
			sf::RenderTexture target;
			EXPECT_TRUE(target.create(size.x, size.y));
			target.setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
			target.clear(clearColour);
			screen->prepareFrame();
			target.draw(*screen);
			target.display();
			return target.getTexture().copyToImage();
		}

		sf::Vector2u savedSize;
	};

	// Pixels of the area that are not the clear colour.
	int painted(const sf::Image &image, const sf::IntRect &area)
	{
		int count = 0;
		for(int x = area.left; x < area.left + area.width; ++x)
			for(int y = area.top; y < area.top + area.height; ++y)
				count += image.getPixel(x, y) != clearColour;
		return count;
	}
}

TEST_F(Layout, AWiderWindowShowsThePanelAsAt1024FromTheStart)
{
	build();
	send(keyPress(sf::Keyboard::Slash));
	const sf::Vector2u normal(ScreenLayout::windowWidth, ScreenLayout::windowHeight);
	const sf::Vector2u wide(1280, 900);
	const sf::IntRect window(0, 0, static_cast<int>(normal.x), static_cast<int>(normal.y));
	// The panel's strips: the board's cover shows only once the board
	// picture is first handed over, which the Tab does.
	const sf::IntRect rightStrip(800, 0, 224, 768);
	const sf::IntRect bottomStrip(0, 560, 800, 208);
	const sf::IntRect beside(static_cast<int>(normal.x), 0, static_cast<int>(wide.x - normal.x),
		static_cast<int>(wide.y));

	const sf::Image atStart = frame(normal);
	const sf::Image wideAtStart = frame(wide);
	EXPECT_EQ(differing(atStart, wideAtStart, window), 0);
	EXPECT_EQ(painted(wideAtStart, beside), 0);

	// Black's half after Tab, beside nothing either; White's again after a
	// second Tab, as at the start.
	screen->switchControl();
	const sf::Image black = frame(normal);
	const sf::Image wideBlack = frame(wide);
	EXPECT_GT(differing(atStart, black, rightStrip) + differing(atStart, black, bottomStrip), 100000);
	EXPECT_EQ(differing(black, wideBlack, window), 0);
	EXPECT_EQ(painted(wideBlack, beside), 0);
	screen->switchControl();
	const sf::Image again = frame(wide);
	EXPECT_EQ(differing(atStart, again, rightStrip) + differing(atStart, again, bottomStrip), 0);
}
