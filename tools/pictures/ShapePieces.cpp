// The larger piece pictures (24 and 32 pixels on the sheet, and the panel's
// and help's pictures), built from circles, polygons and rounded bars in a
// unit square and drawn at each size on its own, so every size gets an
// outline of its own width instead of a blurred copy of one big picture.

#include "PieceArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
	struct Point {
		float x;
		float y;
	};

	// Add joins the silhouette, Cut takes a notch out of what came before,
	// Mark draws a line of outline colour inside the silhouette (an eye, the
	// seam above the foot).
	enum class Op { Add, Cut, Mark };

	struct Primitive {
		enum class Kind { Circle, Polygon, Bar };
		Kind kind;
		Op op;
		std::vector<Point> points;
		float radius;
	};

	using Shape = std::vector<Primitive>;

	Primitive circle(Op op, float x, float y, float radius)
	{
		return {Primitive::Kind::Circle, op, {{x, y}}, radius};
	}

	Primitive polygon(Op op, std::vector<Point> points)
	{
		return {Primitive::Kind::Polygon, op, std::move(points), 0.f};
	}

	// A line from (x0, y0) to (x1, y1) with rounded ends, radius wide on each
	// side.
	Primitive bar(Op op, float x0, float y0, float x1, float y1, float radius)
	{
		return {Primitive::Kind::Bar, op, {{x0, y0}, {x1, y1}}, radius};
	}

	Primitive box(Op op, float left, float top, float right, float bottom)
	{
		return polygon(op, {{left, top}, {right, top}, {right, bottom}, {left, bottom}});
	}

	float segmentDistance(Point p, Point a, Point b)
	{
		float ex = b.x - a.x, ey = b.y - a.y;
		float wx = p.x - a.x, wy = p.y - a.y;
		float length = ex * ex + ey * ey;
		float t = length > 0.f ? std::clamp((wx * ex + wy * ey) / length, 0.f, 1.f) : 0.f;
		return std::hypot(wx - ex * t, wy - ey * t);
	}

	// Signed distance: negative inside.
	float distance(const Primitive &primitive, Point p)
	{
		switch(primitive.kind)
		{
		case Primitive::Kind::Circle:
			return std::hypot(p.x - primitive.points[0].x, p.y - primitive.points[0].y) - primitive.radius;
		case Primitive::Kind::Bar:
			return segmentDistance(p, primitive.points[0], primitive.points[1]) - primitive.radius;
		case Primitive::Kind::Polygon:
			break;
		}
		const std::vector<Point> &v = primitive.points;
		float nearest = 1e9f;
		bool inside = false;
		for(size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
		{
			nearest = std::min(nearest, segmentDistance(p, v[j], v[i]));
			if((v[i].y > p.y) != (v[j].y > p.y)
					&& p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
				inside = !inside;
		}
		return inside ? -nearest : nearest;
	}

	// Every piece stands on the same foot, so the set reads as one family.
	void addFoot(Shape &shape)
	{
		shape.push_back(polygon(Op::Add, {{0.17f, 0.86f}, {0.83f, 0.86f}, {0.90f, 1.f}, {0.10f, 1.f}}));
		shape.push_back(bar(Op::Mark, 0.22f, 0.86f, 0.78f, 0.86f, 0.02f));
	}

	Shape pawn()
	{
		Shape shape;
		shape.push_back(circle(Op::Add, 0.5f, 0.27f, 0.16f));
		shape.push_back(polygon(Op::Add, {{0.41f, 0.46f}, {0.59f, 0.46f}, {0.72f, 0.86f}, {0.28f, 0.86f}}));
		shape.push_back(bar(Op::Add, 0.34f, 0.48f, 0.66f, 0.48f, 0.05f));
		addFoot(shape);
		shape.push_back(bar(Op::Mark, 0.36f, 0.53f, 0.64f, 0.53f, 0.015f));
		return shape;
	}

	Shape knight()
	{
		Shape shape;
		shape.push_back(polygon(Op::Add, {
			{0.22f, 0.87f}, {0.30f, 0.70f}, {0.46f, 0.56f}, {0.40f, 0.50f}, {0.24f, 0.56f},
			{0.12f, 0.52f}, {0.08f, 0.42f}, {0.16f, 0.32f}, {0.34f, 0.16f}, {0.42f, 0.02f},
			{0.52f, 0.12f}, {0.66f, 0.15f}, {0.82f, 0.34f}, {0.86f, 0.60f}, {0.80f, 0.87f}}));
		addFoot(shape);
		shape.push_back(circle(Op::Mark, 0.36f, 0.28f, 0.04f));
		shape.push_back(circle(Op::Mark, 0.14f, 0.43f, 0.02f));
		// The mane.
		shape.push_back(bar(Op::Mark, 0.60f, 0.22f, 0.72f, 0.42f, 0.015f));
		shape.push_back(bar(Op::Mark, 0.72f, 0.42f, 0.74f, 0.62f, 0.015f));
		return shape;
	}

	Shape bishop()
	{
		Shape shape;
		shape.push_back(circle(Op::Add, 0.5f, 0.42f, 0.19f));
		shape.push_back(polygon(Op::Add, {{0.5f, 0.10f}, {0.675f, 0.36f}, {0.325f, 0.36f}}));
		shape.push_back(circle(Op::Add, 0.5f, 0.07f, 0.06f));
		shape.push_back(polygon(Op::Add, {{0.40f, 0.60f}, {0.60f, 0.60f}, {0.72f, 0.86f}, {0.28f, 0.86f}}));
		shape.push_back(bar(Op::Add, 0.32f, 0.63f, 0.68f, 0.63f, 0.05f));
		// The slit of the mitre.
		shape.push_back(bar(Op::Cut, 0.47f, 0.30f, 0.62f, 0.45f, 0.03f));
		addFoot(shape);
		return shape;
	}

	// Squat, like the small pictures' rook, so it stands lower than the
	// queen's crown at every size.
	Shape rook()
	{
		Shape shape;
		shape.push_back(polygon(Op::Add, {{0.30f, 0.46f}, {0.70f, 0.46f}, {0.75f, 0.86f}, {0.25f, 0.86f}}));
		shape.push_back(box(Op::Add, 0.18f, 0.20f, 0.82f, 0.46f));
		shape.push_back(box(Op::Cut, 0.35f, 0.0f, 0.44f, 0.31f));
		shape.push_back(box(Op::Cut, 0.56f, 0.0f, 0.65f, 0.31f));
		shape.push_back(bar(Op::Mark, 0.24f, 0.46f, 0.76f, 0.46f, 0.02f));
		shape.push_back(bar(Op::Mark, 0.32f, 0.66f, 0.68f, 0.66f, 0.015f));
		addFoot(shape);
		return shape;
	}

	Shape queen()
	{
		Shape shape;
		shape.push_back(polygon(Op::Add, {
			{0.30f, 0.64f}, {0.12f, 0.24f}, {0.28f, 0.42f}, {0.32f, 0.15f}, {0.42f, 0.40f},
			{0.50f, 0.10f}, {0.58f, 0.40f}, {0.68f, 0.15f}, {0.72f, 0.42f}, {0.88f, 0.24f}, {0.70f, 0.64f}}));
		for(Point tip : {Point{0.12f, 0.22f}, Point{0.32f, 0.13f}, Point{0.5f, 0.08f},
				Point{0.68f, 0.13f}, Point{0.88f, 0.22f}})
			shape.push_back(circle(Op::Add, tip.x, tip.y, 0.06f));
		shape.push_back(polygon(Op::Add, {{0.36f, 0.62f}, {0.64f, 0.62f}, {0.74f, 0.86f}, {0.26f, 0.86f}}));
		shape.push_back(bar(Op::Add, 0.30f, 0.64f, 0.70f, 0.64f, 0.05f));
		shape.push_back(bar(Op::Mark, 0.32f, 0.69f, 0.68f, 0.69f, 0.015f));
		addFoot(shape);
		return shape;
	}

	Shape king()
	{
		Shape shape;
		shape.push_back(circle(Op::Add, 0.35f, 0.42f, 0.16f));
		shape.push_back(circle(Op::Add, 0.65f, 0.42f, 0.16f));
		shape.push_back(polygon(Op::Add, {{0.21f, 0.48f}, {0.79f, 0.48f}, {0.68f, 0.64f}, {0.32f, 0.64f}}));
		shape.push_back(box(Op::Add, 0.45f, 0.02f, 0.55f, 0.34f));
		shape.push_back(box(Op::Add, 0.36f, 0.10f, 0.64f, 0.19f));
		shape.push_back(polygon(Op::Add, {{0.36f, 0.62f}, {0.64f, 0.62f}, {0.74f, 0.86f}, {0.26f, 0.86f}}));
		shape.push_back(bar(Op::Add, 0.30f, 0.64f, 0.70f, 0.64f, 0.05f));
		shape.push_back(bar(Op::Mark, 0.32f, 0.69f, 0.68f, 0.69f, 0.015f));
		addFoot(shape);
		return shape;
	}

	const Shape &shapeFor(int spritePosition)
	{
		static const Shape shapes[spritePositions] = {pawn(), knight(), bishop(), rook(), queen(), king()};
		return shapes[std::clamp(spritePosition, 0, spritePositions - 1)];
	}

	sf::Color mix(sf::Color a, sf::Color b, float t)
	{
		auto channel = [t](sf::Uint8 x, sf::Uint8 y) {
			return static_cast<sf::Uint8>(std::lround(x + (y - x) * t));
		};
		return sf::Color(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b));
	}

	// The light falls from the upper left: the body darkens to the right and
	// toward the foot.
	sf::Color bodyColour(const PiecePalette &palette, Point unit)
	{
		float t = std::clamp(0.75f * unit.x + 0.35f * unit.y - 0.25f, 0.f, 1.f);
		return t < 0.5f ? mix(palette.lit, palette.body, t * 2.f) : mix(palette.body, palette.shade, t * 2.f - 1.f);
	}

	// One sample of the picture: false where the board shows through.
	bool sample(const Shape &shape, const PiecePalette &palette, Point unit, float scale, float outlineWidth,
		sf::Color &colour)
	{
		float inside = 1e9f;
		float mark = 1e9f;
		for(const Primitive &primitive : shape)
		{
			float d = distance(primitive, unit);
			if(primitive.op == Op::Add)
				inside = std::min(inside, d);
			else if(primitive.op == Op::Cut)
				inside = std::max(inside, -d);
			else
			{
				// Marks keep at least half a pixel of width, or they would
				// vanish at the smaller sizes.
				float minimum = 0.5f / scale;
				mark = std::min(mark, d + primitive.radius - std::max(primitive.radius, minimum));
			}
		}
		inside *= scale;
		if(inside > outlineWidth)
			return false;
		if(inside > 0.f || mark * scale <= 0.f)
			colour = palette.outline;
		else
			colour = bodyColour(palette, unit);
		return true;
	}

	void drawSmooth(sf::Image &image, int left, int top, int size, const Shape &shape, const PiecePalette &palette)
	{
		// The outline grows with the picture: one and a half pixels at 24,
		// two at 32. Each pixel is the mean of 4 x 4 samples, so the curves
		// stay smooth.
		const float outlineWidth = std::max(1.f, size / 16.f);
		const float scale = size - 2.f * outlineWidth;
		const int samples = 4;
		for(int y = 0; y < size; ++y)
			for(int x = 0; x < size; ++x)
			{
				float r = 0.f, g = 0.f, b = 0.f;
				int covered = 0;
				for(int sy = 0; sy < samples; ++sy)
					for(int sx = 0; sx < samples; ++sx)
					{
						Point pixel{x + (sx + 0.5f) / samples, y + (sy + 0.5f) / samples};
						Point unit{(pixel.x - outlineWidth) / scale, (pixel.y - outlineWidth) / scale};
						sf::Color colour;
						if(!sample(shape, palette, unit, scale, outlineWidth, colour))
							continue;
						r += colour.r;
						g += colour.g;
						b += colour.b;
						++covered;
					}
				if(!covered)
					continue;
				sf::Color colour(static_cast<sf::Uint8>(std::lround(r / covered)),
					static_cast<sf::Uint8>(std::lround(g / covered)), static_cast<sf::Uint8>(std::lround(b / covered)),
					static_cast<sf::Uint8>(std::lround(255.f * covered / (samples * samples))));
				image.setPixel(left + x, top + y, colour);
			}
	}
}

void drawShapePiece(sf::Image &image, int left, int top, int size, int spritePosition, Side side)
{
	drawSmooth(image, left, top, size, shapeFor(spritePosition), piecePalette(side));
}
