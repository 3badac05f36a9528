// The pixel machinery's PixelLayer: whichever way it takes to the renderer,
// with one texture or two in turn, and whether the painter names the rows it
// changed or the layer finds them, every frame it draws is the picture as
// painted last, pixel for pixel.

#include "screen/render/PixelLayer.h"

#include "support/SharedContext.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {
	const sf::Vector2u size(64, 48);
	// Where the layer is drawn, away from the target's corner.
	const sf::Vector2f at(10.f, 20.f);
	const sf::Color clearColour(0, 255, 255);

	// A colour that differs from pixel to pixel and from one painting to the
	// next, opaque, with red and blue apart so that a swapped order shows.
	sf::Color colourAt(unsigned x, unsigned y, int painting)
	{
		return sf::Color(static_cast<sf::Uint8>(x * 3 + painting * 40), static_cast<sf::Uint8>(y * 5 + painting),
			static_cast<sf::Uint8>(200 - x - painting * 7), 255);
	}

	// Paints the rows from first up to end of the layer and of the picture
	// that stands for it.
	void paintRows(PixelLayer &layer, std::vector<sf::Color> &expected, unsigned first, unsigned end, int painting)
	{
		for(unsigned y = first; y < end; ++y)
			for(unsigned x = 0; x < size.x; ++x)
			{
				const sf::Color colour = colourAt(x, y, painting);
				layer.store(layer.row(y) + 4 * x, colour);
				expected[y * size.x + x] = colour;
			}
	}

	// How many pixels of the target differ from the picture where the layer
	// lies, and from the clear colour around it.
	int wrongPixels(const sf::Image &image, const std::vector<sf::Color> &expected)
	{
		int wrong = 0;
		for(unsigned y = 0; y < 80; ++y)
			for(unsigned x = 0; x < 90; ++x)
			{
				const bool inside = x >= at.x && x < at.x + size.x && y >= at.y && y < at.y + size.y;
				const sf::Color wanted = inside ? expected[(y - 20) * size.x + (x - 10)] : clearColour;
				wrong += image.getPixel(x, y) != wanted;
			}
		return wrong;
	}

	enum class Told { Rows, Somewhere, All };

	struct LayerCase {
		const char *name;
		PixelLayer::Textures textures;
		int copies;
		Told told;
		bool plainly;
	};

	const LayerCase layerCases[] = {
		{"FastOrPlainRows", PixelLayer::Textures::FastCopyOrPlain, 1, Told::Rows, false},
		{"FastOrPlainSomewhere", PixelLayer::Textures::FastCopyOrPlain, 1, Told::Somewhere, false},
		{"FastOrPlainTwoCopiesSomewhere", PixelLayer::Textures::FastCopyOrPlain, 2, Told::Somewhere, false},
		{"FastOrPlainTwoCopiesRows", PixelLayer::Textures::FastCopyOrPlain, 2, Told::Rows, false},
		{"FastOnlyRows", PixelLayer::Textures::FastCopyOnly, 1, Told::Rows, false},
		{"PlainAndFastAll", PixelLayer::Textures::PlainAndFastCopy, 1, Told::All, false},
		{"PlainAndFastAllPlainly", PixelLayer::Textures::PlainAndFastCopy, 1, Told::All, true},
		{"PlainAndFastRowsPlainly", PixelLayer::Textures::PlainAndFastCopy, 1, Told::Rows, true},
		{"PlainOnlyRows", PixelLayer::Textures::PlainOnly, 1, Told::Rows, false},
		{"PlainOnlyTwoCopiesSomewhere", PixelLayer::Textures::PlainOnly, 2, Told::Somewhere, false},
	};

	class PixelLayerTest : public ::testing::TestWithParam<LayerCase> {};
}

TEST_P(PixelLayerTest, DrawsThePictureAsPaintedLastEveryFrame)
{
	const LayerCase &c = GetParam();
	PixelLayer layer(size, c.textures, c.copies);
	const PixelLayer::Way way = layer.make();
	const bool shaders = sf::Shader::isAvailable();
	switch(c.textures)
	{
		case PixelLayer::Textures::FastCopyOnly:
			EXPECT_EQ(way, shaders ? PixelLayer::Way::FastCopy : PixelLayer::Way::None);
			break;
		case PixelLayer::Textures::PlainOnly:
			EXPECT_EQ(way, PixelLayer::Way::PlainTexture);
			break;
		default:
			EXPECT_EQ(way, shaders ? PixelLayer::Way::FastCopy : PixelLayer::Way::PlainTexture);
			break;
	}
	if(way == PixelLayer::Way::None)
		GTEST_SKIP() << "no fast copy here";
	// Blue first exactly when the fast copy alone holds the picture.
	const bool blueFirst = way == PixelLayer::Way::FastCopy && c.textures != PixelLayer::Textures::PlainAndFastCopy;
	EXPECT_EQ(layer.order().red, blueFirst ? 2 : 0);
	EXPECT_EQ(layer.order().blue, blueFirst ? 0 : 2);

	sf::RenderTexture target;
	ASSERT_TRUE(target.create(128, 96));
	auto frame = [&]() {
		target.clear(clearColour);
		sf::Sprite placed;
		placed.setTextureRect(sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
		placed.setPosition(at);
		layer.draw(target, placed, sf::BlendNone, c.plainly);
		target.display();
		return target.getTexture().copyToImage();
	};

	// The whole picture, then bands of rows, one frame each: the first and
	// last rows, a band in the middle, one row, the same band again, and
	// frames where nothing changed. With two textures in turn each must catch
	// up with the changes the other took.
	std::vector<sf::Color> expected(size.x * size.y, sf::Color::Transparent);
	const struct {
		unsigned first, end;
	} bands[] = {{0, 48}, {0, 1}, {47, 48}, {10, 30}, {12, 13}, {10, 30}, {0, 0}, {0, 0}, {5, 6}, {40, 48}};
	int painting = 0;
	for(const auto &band : bands)
	{
		SCOPED_TRACE("rows " + std::to_string(band.first) + " to " + std::to_string(band.end));
		paintRows(layer, expected, band.first, band.end, ++painting);
		if(c.told == Told::Rows)
			layer.changedRows(static_cast<int>(band.first), static_cast<int>(band.end));
		else if(c.told == Told::Somewhere)
			layer.changedSomewhere();
		else
			layer.changedAll();
		EXPECT_EQ(wrongPixels(frame(), expected), 0);
	}

	// A layer with a plain texture keeps it up to date once handed over,
	// with no draw in between.
	if(c.textures == PixelLayer::Textures::PlainAndFastCopy || c.textures == PixelLayer::Textures::PlainOnly)
	{
		paintRows(layer, expected, 20, 25, ++painting);
		layer.changedAll();
		layer.handOver();
		const sf::Image held = layer.plainTexture().copyToImage();
		int wrong = 0;
		for(unsigned y = 0; y < size.y; ++y)
			for(unsigned x = 0; x < size.x; ++x)
				wrong += held.getPixel(x, y) != expected[y * size.x + x];
		EXPECT_EQ(wrong, 0);
	}
}

INSTANTIATE_TEST_SUITE_P(Ways, PixelLayerTest, ::testing::ValuesIn(layerCases),
	[](const ::testing::TestParamInfo<LayerCase> &info) { return std::string(info.param.name); });

TEST(PixelLayerPartTest, DrawsThePartAtTheWindowPoint)
{
	// A part of the picture drawn at a point: only that part, there.
	PixelLayer layer(size, PixelLayer::Textures::FastCopyOrPlain);
	ASSERT_NE(layer.make(), PixelLayer::Way::None);
	for(unsigned y = 0; y < size.y; ++y)
		for(unsigned x = 0; x < size.x; ++x)
			layer.store(layer.row(y) + 4 * x, colourAt(x, y, 3));
	layer.changedAll();
	sf::RenderTexture target;
	ASSERT_TRUE(target.create(128, 96));
	target.clear(clearColour);
	const sf::IntRect part(8, 4, 20, 10);
	layer.draw(target, sf::Vector2f(30.f, 40.f), part, sf::BlendNone);
	target.display();
	const sf::Image image = target.getTexture().copyToImage();
	int wrong = 0;
	for(unsigned y = 0; y < 96; ++y)
		for(unsigned x = 0; x < 128; ++x)
		{
			const bool inside = x >= 30 && x < 50 && y >= 40 && y < 50;
			const sf::Color wanted = inside ? colourAt(x - 30 + 8, y - 40 + 4, 3) : clearColour;
			wrong += image.getPixel(x, y) != wanted;
		}
	EXPECT_EQ(wrong, 0);
}
