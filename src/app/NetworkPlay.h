#pragma once

#include "net/NetMatch.h"
#include "screen/SharedMatch.h"

#include <memory>
#include <string>

// NetworkPlay is the game's side of a match against a player on another
// machine: the network match behind the screen, heard at the start of every
// frame and told what the frame gave at its end, and what the screen shows
// of it (the pause both share, the notices over the board). Closing the game
// closes the connection, so the other player hears it at once. A match out of
// sync leaves its save of that step in the folder of saves.
class NetworkPlay : public SharedMatch {
public:
	explicit NetworkPlay(std::unique_ptr<NetMatch> match);
	virtual ~NetworkPlay();

	// Before the frame: what arrived. After it: the orders and the steps it
	// gave.
	void hear() { net->update(0); }
	void tell() { net->sendDue(); }

	virtual bool playing() const override;
	virtual bool paused() const override;
	virtual void togglePause() override;
	virtual std::string notice() const override;
	// A player who left: how long the host waits and how the player joins
	// again, then that the player is back; a joiner that lost the host, how
	// to join again. Shown under the notice; empty when nothing.
	std::string rejoinStatus() const { return net->rejoinStatus(); }

	// Whether the match is still the other player's too: it waits for one,
	// starts or plays. Once the other player left, or the two fell out of
	// sync, or the match ended, what is on screen is this player's alone.
	bool live() const;

	const NetMatch &match() const { return *net; }

private:
	std::unique_ptr<NetMatch> net;
};
