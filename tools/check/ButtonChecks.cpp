// The checks of the Button list: what each record runs and where it lies.

#include "DataChecker.h"

#include "screen/ScreenLayout.h"

#include <algorithm>
#include <cstdint>

namespace {
	using Severity = ContentIssue::Severity;

	// A rectangle in 64 bits: left + width of a record may pass the 32-bit
	// range, and the game's hover test widens the same way.
	struct Area {
		int64_t left, top, right, bottom;

		explicit Area(const sf::IntRect &rect)
			: left(rect.left), top(rect.top), right(int64_t(rect.left) + rect.width),
			bottom(int64_t(rect.top) + rect.height)
		{
		}
		Area(int64_t left, int64_t top, int64_t right, int64_t bottom)
			: left(left), top(top), right(right), bottom(bottom)
		{
		}
		bool empty() const { return left >= right || top >= bottom; }
		Area within(const Area &other) const
		{
			return Area(std::max(left, other.left), std::max(top, other.top),
				std::min(right, other.right), std::min(bottom, other.bottom));
		}
		bool inside(const Area &other) const
		{
			return left >= other.left && top >= other.top && right <= other.right && bottom <= other.bottom;
		}
	};

	std::string describe(const ButtonRecord &button)
	{
		const sf::IntRect &r = button.rect;
		return "Button \"" + button.name + "\" (" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", "
			+ std::to_string(r.width) + " x " + std::to_string(r.height) + ")";
	}
}

void checkButtons(const std::vector<ButtonRecord> &buttons, const std::string &path, ContentReport &report)
{
	// The window at start, which the panel is painted for.
	const Area window(0, 0, ScreenLayout::windowWidth, ScreenLayout::windowHeight);
	const std::string windowText = std::to_string(ScreenLayout::windowWidth) + " x "
		+ std::to_string(ScreenLayout::windowHeight);
	for(size_t i = 0; i < buttons.size(); ++i)
	{
		const ButtonRecord &button = buttons[i];
		if(!isCommandName(button.name))
			note(&report, path, button.line, Severity::Warning, "\"" + button.name
				+ "\" is no panel command: this Button does nothing");

		const Area area(button.rect);
		if(area.empty())
		{
			note(&report, path, button.line, Severity::Warning, describe(button)
				+ " has no area: it can never be clicked");
			continue;
		}
		if(area.within(window).empty())
		{
			note(&report, path, button.line, Severity::Warning, describe(button) + " lies outside the "
				+ windowText + " window: it can never be clicked");
			continue;
		}
		if(!area.inside(window))
			note(&report, path, button.line, Severity::Warning, describe(button) + " reaches outside the "
				+ windowText + " window: only the part inside can be clicked");

		// Only where both can be clicked: a click there runs both.
		for(size_t j = 0; j < i; ++j)
			if(!area.within(Area(buttons[j].rect)).within(window).empty())
				note(&report, path, button.line, Severity::Warning, describe(button) + " overlaps the "
					+ describe(buttons[j]) + " on line " + std::to_string(buttons[j].line)
					+ ": a click where they meet runs both");
	}
}
