// The smaller piece pictures, set pixel by pixel: at 2 to 16 pixels a shape
// drawn from outlines would blur into a blob, so each size gets its own hand
// drawing, with the silhouettes kept as far apart as the pixels allow. Wide
// tops made the queen and the rook look alike: the rook stands squat under a
// flat, notched top, the queen rises highest to a crown of separate points.
//
// A drawing gives the body ('#'), marks in the outline colour inside it
// ('o') and cells the board shows through ('.'). The outline around the body
// and the light from the upper left are added here, the same way for every
// piece, so the hand drawings only carry the silhouettes.

#include "PieceArt.h"

#include <cstring>

namespace {
	// How the outline wraps the body: not at all where there is no room (the
	// drawing sets it by hand), only below and to the right like a cast
	// shadow, on the four sides of every body pixel, or on all eight sides
	// for a closed, heavier line.
	enum class Ring { None, Shadow, Sides, Full };

	struct PixelSize {
		int size;
		Ring ring;
		// Rows from the top, by sprite position.
		const char *rows[spritePositions][16];
	};

	const PixelSize pixelSizes[] = {
		{2, Ring::None, {
			{"..", "#o"},
			{"#.", "#o"},
			{".#", "#o"},
			{"##", "#o"},
			{"#o", "##"},
			{"o#", "##"},
		}},
		{3, Ring::None, {
			{"...", ".#.", "#o#"},
			{"##.", ".#.", "#o#"},
			{".#.", "#o#", "###"},
			{"#.#", "###", "#o#"},
			{"#.#", ".#.", "#o#"},
			{".#.", "###", ".o."},
		}},
		{4, Ring::Shadow, {
			{"....", ".#..", "###.", "...."},
			{"##..", ".#..", "###.", "...."},
			{".#..", "###.", "###.", "...."},
			{"#.#.", "###.", "###.", "...."},
			{"#.#.", ".#..", "###.", "...."},
			{".#..", "###.", ".#..", "...."},
		}},
		{6, Ring::Sides, {
			{"......", "......", "..##..", "..##..", ".####.", "......"},
			{"......", "..###.", ".####.", "...##.", ".####.", "......"},
			{"..##..", ".####.", ".####.", "..##..", ".####.", "......"},
			{"......", ".#..#.", ".####.", ".####.", ".####.", "......"},
			{"#.##.#", ".####.", "..##..", "..##..", ".####.", "......"},
			{"..##..", "######", "..##..", ".####.", ".####.", "......"},
		}},
		{8, Ring::Sides, {
			{"........", "........", "...##...", "..####..", "...##...", "..####..", ".######.", "........"},
			{"..#.#...", "..####..", ".##o###.", "#######.", "##..###.", "...####.", "..#####.", "........"},
			{"...##...", "..####..", "..##o#..", "..#o##..", "...##...", "..####..", ".######.", "........"},
			{"........", "........", ".#.##.#.", ".######.", "..####..", "..####..", ".######.", "........"},
			{"#..##..#", "##.##.##", ".######.", "..####..", "...##...", "..####..", ".######.", "........"},
			{"...##...", "..####..", "...##...", ".######.", "..####..", "..####..", ".######.", "........"},
		}},
		{12, Ring::Full, {
			{"............", "............", ".....##.....", "....####....", "....####....", ".....##.....",
				"....####....", ".....##.....", "....####....", "...######...", "..########..", "............"},
			{"............", ".....#.#....", "....######..", "...#######..", "..##o######.", ".##########.",
				".####.#####.", ".##...#####.", ".....######.", "....#######.", "..########..", "............"},
			{".....##.....", "....####....", ".....##.....", "....####....", "...######...", "...###o##...",
				"...##o###...", "....####....", ".....##.....", "....####....", "..########..", "............"},
			{"............", "............", ".##..##..##.", ".##..##..##.", ".##########.", "..########..",
				"..########..", "..########..", "..########..", ".##########.", ".##########.", "............"},
			{".#...##...#.", ".##..##..##.", "..##.##.##..", "..########..", "...######...", "....####....",
				"....####....", "....####....", "...######...", "..########..", ".##########.", "............"},
			{".....##.....", "...######...", ".....##.....", "..###..###..", ".##########.", ".##########.",
				"..########..", "...######...", "....####....", "...######...", "..########..", "............"},
		}},
		{16, Ring::Sides, {
			{"................", "................", "................", ".......##.......", "......####......",
				".....######.....", ".....######.....", "......####......", ".....######.....", "......####......",
				"......####......", ".....######.....", "....########....", "...##########...", "...##########...",
				"................"},
			{"................", ".......#.#......", "......######....", ".....########...", "....###o######..",
				"...###########..", "..############..", ".#####..######..", ".####...######..", "..##...#######..",
				"......########..", ".....#########..", "....##########..", "...##########...", "..############..",
				"................"},
			{"................", ".......##.......", "................", ".......##.......", "......####......",
				".....###o##.....", "....###o####....", "....##o#####....", ".....######.....", "......####......",
				".....######.....", "......####......", "....########....", "...##########...", "...##########...",
				"................"},
			{"................", "................", "................", "..##...##...##..", "..##...##...##..",
				"..############..", "..############..", "...##########...", "....########....", "....########....",
				"....########....", "....########....", "...##########...", "..############..", "..############..",
				"................"},
			{".......##.......", ".##...####...##.", ".##....##....##.", "..#....##....#..", "..##..####..##..",
				"..############..", "...##########...", "....########....", ".....######.....", ".....######.....",
				".....######.....", "....########....", "...##########...", "..############..", "..############..",
				"................"},
			{"................", ".......##.......", ".....######.....", ".......##.......", "..####.##.####..",
				".##############.", ".##############.", "..############..", "...##########...", "....########....",
				".....######.....", ".....######.....", "....########....", "...##########...", "...##########...",
				"................"},
		}},
	};

	const PixelSize *findSize(int size)
	{
		for(const PixelSize &pixelSize : pixelSizes)
			if(pixelSize.size == size)
				return &pixelSize;
		return nullptr;
	}
}

bool drawPixelPiece(sf::Image &image, int left, int top, int size, int spritePosition, Side side)
{
	const PixelSize *pixelSize = findSize(size);
	if(!pixelSize)
		return false;
	const PiecePalette &palette = piecePalette(side);
	const char *const *rows = pixelSize->rows[spritePosition];
	auto at = [&](int x, int y) {
		if(x < 0 || y < 0 || x >= size || y >= size || std::strlen(rows[y]) <= static_cast<size_t>(x))
			return '.';
		return rows[y][x];
	};
	auto body = [&](int x, int y) { return at(x, y) == '#'; };

	for(int y = 0; y < size; ++y)
		for(int x = 0; x < size; ++x)
		{
			const char cell = at(x, y);
			if(cell == 'o')
				image.setPixel(left + x, top + y, palette.outline);
			else if(cell == '#')
			{
				// A run of three or more gets a lit left end and a shaded right
				// end; narrower runs stay plain so they keep their colour.
				int runStart = x, runEnd = x;
				while(body(runStart - 1, y))
					--runStart;
				while(body(runEnd + 1, y))
					++runEnd;
				// The tiniest pictures take the side's extreme colour, the most
				// they can do to stand out from the cell.
				sf::Color colour = palette.body;
				if(size <= 3)
					colour = side == Side::White ? palette.lit : palette.shade;
				else if(runEnd - runStart >= 2 && x == runStart)
					colour = palette.lit;
				else if(runEnd - runStart >= 2 && x == runEnd)
					colour = palette.shade;
				image.setPixel(left + x, top + y, colour);
			}
			else if(pixelSize->ring != Ring::None)
			{
				// The body pixels whose outline this pixel carries: the ones
				// above and to the left for a shadow, the four sides, or all
				// eight neighbours.
				bool touches = body(x - 1, y) || body(x, y - 1);
				if(pixelSize->ring == Ring::Shadow)
					touches = touches || body(x - 1, y - 1);
				else
					touches = touches || body(x + 1, y) || body(x, y + 1);
				if(pixelSize->ring == Ring::Full)
					touches = touches || body(x - 1, y - 1) || body(x + 1, y - 1)
						|| body(x - 1, y + 1) || body(x + 1, y + 1);
				if(touches)
					image.setPixel(left + x, top + y, palette.outline);
			}
		}
	return true;
}
