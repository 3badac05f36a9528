#pragma once

#include <cstdint>

class Match;
struct Order;

// A SessionLink joins a session to another machine that plays the same match
// in lockstep. Every order this machine gives (the player's, its commanders')
// goes to the link, which picks the later step it applies at on both machines
// and sends it on; the session makes a step only when the link has every
// order for it in hand; and the link hears each step as it is made, to
// compare the two machines' state now and then.
class SessionLink {
public:
	virtual ~SessionLink() = default;

	// An order of a side this machine holds, given now: the step it is to
	// apply at, after that step is made, or -1 when it cannot be sent (then it
	// is not given at all, on either machine).
	virtual int32_t scheduleOrder(const Order &order) = 0;
	// Whether the session may make that step now: every order for it has
	// arrived, and nothing holds the match before it.
	virtual bool mayMake(int32_t step) const = 0;
	// A step was just made, before the orders due at it.
	virtual void stepMade(const Match &match) = 0;
};
