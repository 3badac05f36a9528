// velmor-xwin: drives and inspects the game's window from outside, the way a
// player's desktop would, for the end-to-end test.
//
//   velmor-xwin close <window-id>
//       asks the window to close, as its title bar's close button does
//   velmor-xwin shot <window-id> <out.png>
//       saves what the window shows
//   velmor-xwin pixel <png> <x> <y>
//       prints the pixel's "r g b"
//   velmor-xwin count <png> <x> <y> <w> <h>
//       counts the pixels of the rectangle by what they show of the board:
//       "grey N green N magenta N other N"
//   velmor-xwin checker <png> <cell-size> <left> <top> <x> <y> <w> <h>
//       for the board-coloured pixels of the rectangle, on a board whose
//       top-left corner is at window point (left, top) and whose cells are
//       squares of that size: how many are light where the cell is light and
//       dark where it is dark, and how many are not: "match N mismatch N"
//   velmor-xwin diff <a.png> <b.png> <x> <y> <w> <h>
//       prints how many pixels of the rectangle differ between two pictures
//   velmor-xwin sides <a.png> <b.png> <x> <y> <w> <h>
//       compares the board of one side's window with the other side's, where
//       the cover tints are swapped: a green cell of one must be magenta in
//       the other, a grey one grey, on the same light or dark cell, and
//       every other pixel (the pieces) the same: "same N differ N"
//   velmor-xwin words <png> <font> <size> <x-middle> <top> <text>
//       draws the text as a notice over the board is drawn (red, outlined in
//       black, centred on x-middle) and compares its pure red pixels with
//       those of the picture in the text's rectangle: "match N mismatch N"
//
// A window id is a number as xdotool prints it (decimal, or hex with 0x).

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {
	// What a board cell can look like: plain, tinted for the player's cover
	// and tinted for the opponent's, each on a dark and a light cell. Written
	// out here rather than taken from the game, so that a check made with
	// them does not lean on the code it checks.
	enum class Shade { Other, Grey, Green, Magenta };

	struct BoardColour {
		sf::Uint8 r, g, b;
		Shade shade;
		bool light;
	};

	const BoardColour boardColours[] = {
		{64, 64, 64, Shade::Grey, false},
		{128, 128, 128, Shade::Grey, true},
		{64, 159, 64, Shade::Green, false},
		{128, 191, 128, Shade::Green, true},
		{159, 64, 159, Shade::Magenta, false},
		{191, 128, 191, Shade::Magenta, true},
	};

	const BoardColour *boardColour(const sf::Color &colour)
	{
		for(const BoardColour &known : boardColours)
			if(colour.r == known.r && colour.g == known.g && colour.b == known.b)
				return &known;
		return nullptr;
	}

	int usage()
	{
		std::cerr << "usage: velmor-xwin close <window-id>\n"
			"       velmor-xwin shot <window-id> <out.png>\n"
			"       velmor-xwin pixel <png> <x> <y>\n"
			"       velmor-xwin count <png> <x> <y> <w> <h>\n"
			"       velmor-xwin checker <png> <cell-size> <left> <top> <x> <y> <w> <h>\n"
			"       velmor-xwin diff <a.png> <b.png> <x> <y> <w> <h>\n"
			"       velmor-xwin sides <a.png> <b.png> <x> <y> <w> <h>\n"
			"       velmor-xwin words <png> <font> <size> <x-middle> <top> <text>\n";
		return 2;
	}

	bool number(const char *text, long &value)
	{
		char *end = nullptr;
		value = std::strtol(text, &end, 0);
		return end != text && *end == '\0';
	}

	bool windowId(const char *text, Window &window)
	{
		char *end = nullptr;
		unsigned long value = std::strtoul(text, &end, 0);
		window = static_cast<Window>(value);
		return end != text && *end == '\0' && value != 0;
	}

	Display *openDisplay()
	{
		Display *display = XOpenDisplay(nullptr);
		if(!display)
			std::cerr << "velmor-xwin: cannot open the X display\n";
		return display;
	}

	// The same message a window manager sends when the close button is used.
	int closeWindow(Window window)
	{
		Display *display = openDisplay();
		if(!display)
			return 1;
		XEvent event = {};
		event.xclient.type = ClientMessage;
		event.xclient.window = window;
		event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
		event.xclient.format = 32;
		event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
		event.xclient.data.l[1] = CurrentTime;
		Status sent = XSendEvent(display, window, False, NoEventMask, &event);
		XSync(display, False);
		XCloseDisplay(display);
		if(!sent)
		{
			std::cerr << "velmor-xwin: the close request could not be sent\n";
			return 1;
		}
		return 0;
	}

	// Where a mask's bits lie in a pixel value, so any true-colour visual reads.
	int maskShift(unsigned long mask)
	{
		int shift = 0;
		while(mask && !(mask & 1))
		{
			mask >>= 1;
			++shift;
		}
		return shift;
	}

	sf::Uint8 channel(unsigned long pixel, unsigned long mask)
	{
		if(!mask)
			return 0;
		unsigned long value = (pixel & mask) >> maskShift(mask);
		unsigned long maximum = mask >> maskShift(mask);
		return static_cast<sf::Uint8>(value * 255 / maximum);
	}

	int shootWindow(Window window, const std::string &path)
	{
		Display *display = openDisplay();
		if(!display)
			return 1;
		XWindowAttributes attributes;
		if(!XGetWindowAttributes(display, window, &attributes))
		{
			std::cerr << "velmor-xwin: no such window\n";
			XCloseDisplay(display);
			return 1;
		}
		XImage *shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
			static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
		if(!shot)
		{
			std::cerr << "velmor-xwin: the window's pixels could not be read\n";
			XCloseDisplay(display);
			return 1;
		}

		sf::Image image;
		image.create(static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height));
		for(int y = 0; y < attributes.height; ++y)
			for(int x = 0; x < attributes.width; ++x)
			{
				unsigned long pixel = XGetPixel(shot, x, y);
				image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), sf::Color(
					channel(pixel, shot->red_mask), channel(pixel, shot->green_mask),
					channel(pixel, shot->blue_mask)));
			}
		XDestroyImage(shot);
		XCloseDisplay(display);
		if(!image.saveToFile(path))
			return 1;
		return 0;
	}

	bool loadImage(const std::string &path, sf::Image &image)
	{
		if(image.loadFromFile(path))
			return true;
		std::cerr << "velmor-xwin: cannot read " << path << "\n";
		return false;
	}

	// Two pictures to compare pixel by pixel: both read and of one size.
	bool loadPair(const std::string &first, const std::string &second, sf::Image &a, sf::Image &b)
	{
		if(!loadImage(first, a) || !loadImage(second, b))
			return false;
		if(a.getSize() == b.getSize())
			return true;
		std::cerr << "velmor-xwin: the two pictures differ in size\n";
		return false;
	}

	// The rectangle's pixels that lie inside the picture, one call each.
	template <class Visit>
	void forEachPixel(const sf::Image &image, long x, long y, long w, long h, Visit visit)
	{
		const long width = image.getSize().x;
		const long height = image.getSize().y;
		for(long py = std::max(0L, y); py < std::min(height, y + h); ++py)
			for(long px = std::max(0L, x); px < std::min(width, x + w); ++px)
				visit(px, py, image.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py)));
	}

	bool readRectangle(char **words, long (&rect)[4])
	{
		for(int i = 0; i < 4; ++i)
			if(!number(words[i], rect[i]))
				return false;
		return true;
	}

	int printPixel(const std::string &path, char **words)
	{
		sf::Image image;
		long x = 0, y = 0;
		if(!number(words[0], x) || !number(words[1], y))
			return usage();
		if(!loadImage(path, image))
			return 1;
		if(x < 0 || y < 0 || x >= static_cast<long>(image.getSize().x) || y >= static_cast<long>(image.getSize().y))
		{
			std::cerr << "velmor-xwin: the point lies outside the picture\n";
			return 1;
		}
		sf::Color colour = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
		std::cout << int(colour.r) << " " << int(colour.g) << " " << int(colour.b) << "\n";
		return 0;
	}

	int countShades(const std::string &path, char **words)
	{
		long rect[4];
		sf::Image image;
		if(!readRectangle(words, rect))
			return usage();
		if(!loadImage(path, image))
			return 1;
		long grey = 0, green = 0, magenta = 0, other = 0;
		forEachPixel(image, rect[0], rect[1], rect[2], rect[3], [&](long, long, const sf::Color &colour) {
			const BoardColour *known = boardColour(colour);
			Shade shade = known ? known->shade : Shade::Other;
			grey += shade == Shade::Grey;
			green += shade == Shade::Green;
			magenta += shade == Shade::Magenta;
			other += shade == Shade::Other;
		});
		std::cout << "grey " << grey << " green " << green << " magenta " << magenta
			<< " other " << other << "\n";
		return 0;
	}

	int checkCells(const std::string &path, char **words)
	{
		long cell = 0, left = 0, top = 0;
		long rect[4];
		sf::Image image;
		if(!number(words[0], cell) || cell <= 0 || !number(words[1], left) || !number(words[2], top)
				|| !readRectangle(words + 3, rect))
			return usage();
		if(!loadImage(path, image))
			return 1;
		long match = 0, mismatch = 0;
		forEachPixel(image, rect[0], rect[1], rect[2], rect[3], [&](long x, long y, const sf::Color &colour) {
			const BoardColour *known = boardColour(colour);
			if(!known)
				return;
			// Cell (0, 0) is light, and light and dark alternate. Pixels left
			// of or above the corner belong to no cell.
			if(x < left || y < top)
			{
				++mismatch;
				return;
			}
			bool light = ((x - left) / cell + (y - top) / cell) % 2 == 0;
			if(known->light == light)
				++match;
			else
				++mismatch;
		});
		std::cout << "match " << match << " mismatch " << mismatch << "\n";
		return 0;
	}

	int countDifferences(const std::string &first, const std::string &second, char **words)
	{
		long rect[4];
		sf::Image a, b;
		if(!readRectangle(words, rect))
			return usage();
		if(!loadPair(first, second, a, b))
			return 1;
		long differing = 0;
		forEachPixel(a, rect[0], rect[1], rect[2], rect[3], [&](long x, long y, const sf::Color &colour) {
			differing += colour != b.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
		});
		std::cout << differing << "\n";
		return 0;
	}

	// The tint a cell has for the other side: its cover is seen the other
	// way round.
	Shade otherSidesShade(Shade shade)
	{
		if(shade == Shade::Green)
			return Shade::Magenta;
		if(shade == Shade::Magenta)
			return Shade::Green;
		return shade;
	}

	int compareSides(const std::string &first, const std::string &second, char **words)
	{
		long rect[4];
		sf::Image a, b;
		if(!readRectangle(words, rect))
			return usage();
		if(!loadPair(first, second, a, b))
			return 1;
		long same = 0, differ = 0;
		forEachPixel(a, rect[0], rect[1], rect[2], rect[3], [&](long x, long y, const sf::Color &colour) {
			const sf::Color other = b.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
			const BoardColour *here = boardColour(colour);
			const BoardColour *there = boardColour(other);
			bool agree = false;
			if(here && there)
				agree = here->light == there->light && otherSidesShade(here->shade) == there->shade;
			else if(!here && !there)
				agree = colour == other;
			same += agree;
			differ += !agree;
		});
		std::cout << "same " << same << " differ " << differ << "\n";
		return 0;
	}

	bool isNoticeRed(const sf::Color &colour)
	{
		return colour.r == 255 && colour.g == 0 && colour.b == 0;
	}

	int compareWords(const std::string &path, char **words)
	{
		long size = 0, middle = 0, top = 0;
		if(!number(words[1], size) || size <= 0 || !number(words[2], middle) || !number(words[3], top))
			return usage();
		sf::Image image;
		sf::Font font;
		if(!loadImage(path, image))
			return 1;
		if(!font.loadFromFile(words[0]))
		{
			std::cerr << "velmor-xwin: cannot read the font " << words[0] << "\n";
			return 1;
		}
		// Red with a black outline of two pixels, its middle on whole
		// pixels: the way the game sets a notice over the board.
		sf::Text text(sf::String::fromUtf8(words[4], words[4] + std::char_traits<char>::length(words[4])), font,
			static_cast<unsigned>(size));
		text.setFillColor(sf::Color::Red);
		text.setOutlineColor(sf::Color::Black);
		text.setOutlineThickness(2.f);
		const sf::FloatRect bounds = text.getLocalBounds();
		text.setOrigin(std::round(bounds.left + bounds.width / 2.f), 0.f);
		const sf::FloatRect global = text.getGlobalBounds();
		// Drawn alone, on a canvas of the text's size plus a margin.
		const long margin = 8;
		const long left = static_cast<long>(std::floor(global.left)) - margin;
		const long width = static_cast<long>(std::ceil(global.width)) + 2 * margin;
		const long height = static_cast<long>(std::ceil(global.top + global.height)) + margin;
		sf::RenderTexture canvas;
		if(!canvas.create(static_cast<unsigned>(width), static_cast<unsigned>(height)))
		{
			std::cerr << "velmor-xwin: no canvas to draw the text on\n";
			return 1;
		}
		canvas.clear(sf::Color::Transparent);
		text.setPosition(static_cast<float>(-left), 0.f);
		canvas.draw(text);
		canvas.display();
		const sf::Image drawn = canvas.getTexture().copyToImage();
		long match = 0, mismatch = 0;
		forEachPixel(drawn, 0, 0, width, height, [&](long x, long y, const sf::Color &colour) {
			const long wx = middle + left + x, wy = top + y;
			bool shown = false;
			if(wx >= 0 && wy >= 0 && wx < static_cast<long>(image.getSize().x) && wy < static_cast<long>(image.getSize().y))
				shown = isNoticeRed(image.getPixel(static_cast<unsigned>(wx), static_cast<unsigned>(wy)));
			const bool red = colour.a == 255 && isNoticeRed(colour);
			if(red && shown)
				++match;
			else if(red != shown)
				++mismatch;
		});
		std::cout << "match " << match << " mismatch " << mismatch << "\n";
		return 0;
	}
}

int main(int argc, char **argv)
{
	if(argc < 3)
		return usage();
	const std::string command = argv[1];
	Window window = 0;

	if(command == "close" && argc == 3)
		return windowId(argv[2], window) ? closeWindow(window) : usage();
	if(command == "shot" && argc == 4)
		return windowId(argv[2], window) ? shootWindow(window, argv[3]) : usage();
	if(command == "pixel" && argc == 5)
		return printPixel(argv[2], argv + 3);
	if(command == "count" && argc == 7)
		return countShades(argv[2], argv + 3);
	if(command == "checker" && argc == 10)
		return checkCells(argv[2], argv + 3);
	if(command == "diff" && argc == 8)
		return countDifferences(argv[2], argv[3], argv + 4);
	if(command == "sides" && argc == 8)
		return compareSides(argv[2], argv[3], argv + 4);
	if(command == "words" && argc == 8)
		return compareWords(argv[2], argv + 3);
	return usage();
}
