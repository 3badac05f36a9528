#include "screen/render/PixelLayer.h"

#include <algorithm>

PixelLayer::PixelLayer(sf::Vector2u size, Textures textures, int copies)
	: pictureSize(size), rowBytes(static_cast<size_t>(size.x) * 4), allowed(textures),
	copies(std::clamp(copies, 1, 2))
{
}

PixelLayer::Way PixelLayer::make()
{
	if(chosen != Way::Undecided)
		return chosen;
	// Made see-through black, and so are the textures: the first picture
	// then differs from what they hold wherever it is not.
	picture.assign(rowBytes * pictureSize.y, 0);
	bool fast = allowed != Textures::PlainOnly;
	for(int k = 0; fast && k < copies; ++k)
	{
		fastCopies[k].reset(new FastCopy);
		fast = fastCopies[k]->load(pictureSize.x, pictureSize.y, picture.data());
	}
	if(!fast)
		for(std::unique_ptr<FastCopy> &copy : fastCopies)
			copy.reset();
	bool plain = allowed == Textures::PlainAndFastCopy || allowed == Textures::PlainOnly
		|| (!fast && allowed == Textures::FastCopyOrPlain);
	for(int k = 0; plain && k < copies; ++k)
	{
		plain = textures[k].create(pictureSize.x, pictureSize.y);
		if(plain)
			textures[k].update(picture.data());
	}
	chosen = fast ? Way::FastCopy : plain ? Way::PlainTexture : Way::None;
	return chosen;
}

PixelLayer::Order PixelLayer::order() const
{
	// The fast copy takes the window's order; a plain texture, and a layer
	// that keeps one beside its fast copy, red first.
	if(chosen == Way::FastCopy && allowed != Textures::PlainAndFastCopy)
		return {2, 1, 0, 3};
	return {0, 1, 2, 3};
}

void PixelLayer::store(uint8_t *pixel, sf::Color colour) const
{
	const Order at = order();
	pixel[at.red] = colour.r;
	pixel[at.green] = colour.g;
	pixel[at.blue] = colour.b;
	pixel[at.alpha] = colour.a;
}

void PixelLayer::changedRows(int first, int end)
{
	first = std::max(first, 0);
	end = std::min(end, static_cast<int>(pictureSize.y));
	if(first >= end)
		return;
	if(pendingFirst >= pendingEnd)
	{
		pendingFirst = first;
		pendingEnd = end;
	}
	else
	{
		pendingFirst = std::min(pendingFirst, first);
		pendingEnd = std::max(pendingEnd, end);
	}
}

void PixelLayer::changedAll()
{
	changedRows(0, static_cast<int>(pictureSize.y));
}

void PixelLayer::changedSomewhere()
{
	compare = true;
}

void PixelLayer::handOver() const
{
	if(chosen == Way::Undecided || chosen == Way::None || (!compare && pendingFirst >= pendingEnd))
		return;
	// Two textures are drawn in turn: the one the last frame did not use
	// takes the new picture.
	if(copies > 1)
		current = 1 - current;
	int first = pendingFirst, end = pendingEnd;
	if(compare || copies > 1)
		differingRows(current, first, end);
	pendingFirst = pendingEnd = 0;
	compare = false;
	if(first < end)
		handOverRows(current, first, end);
}

void PixelLayer::differingRows(int index, int &first, int &end) const
{
	// The usual upload makes the renderer draw all the frame so far before
	// it goes on; the rows that differ from what the texture holds are few:
	// a moving piece's row or two, a mark's rows.
	// Kept only by layers that compare: a texture holds what it was made
	// with until then.
	std::vector<uint8_t> &was = held[index];
	if(was.size() != picture.size())
		was.assign(picture.size(), 0);
	auto same = [&](int row) {
		const uint8_t *now = picture.data() + rowBytes * row;
		return std::equal(now, now + rowBytes, was.data() + rowBytes * row);
	};
	first = 0;
	end = static_cast<int>(pictureSize.y);
	while(first < end && same(first))
		++first;
	while(end > first && same(end - 1))
		--end;
	const size_t from = rowBytes * first, to = rowBytes * end;
	std::copy(picture.begin() + from, picture.begin() + to, was.begin() + from);
}

void PixelLayer::handOverRows(int index, int first, int end) const
{
	const uint8_t *rows = picture.data() + rowBytes * first;
	const unsigned top = static_cast<unsigned>(first), count = static_cast<unsigned>(end - first);
	if(allowed == Textures::PlainAndFastCopy)
	{
		// Red first to both: the fast copy turns the pixels round as it
		// takes them.
		textures[index].update(rows, pictureSize.x, count, 0, top);
		if(fastCopies[index])
			fastCopies[index]->updateRows(top, count, rows);
	}
	else if(chosen == Way::FastCopy)
		fastCopies[index]->updateRowsInWindowOrder(top, count, rows);
	else
		textures[index].update(rows, pictureSize.x, count, 0, top);
}

void PixelLayer::draw(sf::RenderTarget &target, sf::Vector2f at, const sf::IntRect &part,
	const sf::BlendMode &blending) const
{
	sf::Sprite sprite;
	sprite.setTextureRect(part);
	sprite.setPosition(at);
	draw(target, sprite, blending, false);
}

void PixelLayer::draw(sf::RenderTarget &target, sf::Sprite sprite, const sf::BlendMode &blending, bool plainly) const
{
	if(chosen == Way::Undecided || chosen == Way::None)
		return;
	// New rows go to the texture in the context that draws it.
	if(compare || pendingFirst < pendingEnd)
	{
		target.setActive(true);
		handOver();
	}
	const bool fast = fastCopies[current] && !(plainly && allowed == Textures::PlainAndFastCopy);
	if(fast)
	{
		sprite.setTexture(fastCopies[current]->texture());
		target.draw(sprite, fastCopies[current]->states(blending));
	}
	else
	{
		sprite.setTexture(textures[current]);
		target.draw(sprite, sf::RenderStates(blending));
	}
}
