#pragma once

#include "board/Piece.h"

#include <SFML/System/Time.hpp>

// A ThreatWatch tells, frame by frame, how the overview warns the player of
// enemies near their king: the king's mark on the map flashes for as long as
// one stands within reach of the warning, and the notice shows for three
// seconds when a threat begins, and again only when a threat begins after ten
// quiet seconds. It runs on the playing time, so a pause holds it, and on
// whatever clock its caller hands it.
class ThreatWatch {
public:
	static const sf::Time noticeLength;
	static const sf::Time quietNeeded;
	// The mark is lit for half of each period, from the threat's start.
	static const sf::Time flashPeriod;

	// The frame's look: whether the side's king is threatened at that time.
	// A new side (after Tab) is watched afresh.
	void look(Side side, bool threatened, sf::Time now);

	bool threatened() const { return threatNow; }
	// Whether the king's mark is lit in this frame.
	bool flashLit() const { return lit; }
	bool noticeShown() const { return notice; }

private:
	Side watched = Side::White;
	bool everThreatened = false;
	bool threatNow = false;
	// When the present threat began, when a threat was last seen and when
	// the last notice began.
	sf::Time threatBegan;
	sf::Time lastSeen;
	sf::Time noticeBegan;
	bool noticeGiven = false;
	bool lit = false;
	bool notice = false;
};
