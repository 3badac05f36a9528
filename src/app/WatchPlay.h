#pragma once

#include "net/NetWatch.h"
#include "screen/SharedMatch.h"

#include <memory>
#include <string>

// WatchPlay is the game's side of a network match watched, not played: the
// host's match follows in the window a moment behind the players, with no
// side commanded for orders. Tab shows the other side; the view, the zoom,
// the overview and the graphs work as ever. A watcher that fell behind
// catches up at up to 8 steps a frame. Closing the game closes the
// connection; the players never wait for a watcher.
class WatchPlay : public SharedMatch {
public:
	explicit WatchPlay(std::unique_ptr<NetWatch> watch);
	virtual ~WatchPlay();

	// Before the frame: what arrived.
	void hear() { net->update(0); }

	virtual bool playing() const override { return net->watching(); }
	virtual bool paused() const override { return false; }
	// The pause is the players'.
	virtual void togglePause() override {}
	virtual std::string notice() const override { return net->notice(); }
	virtual bool watched() const override { return true; }
	virtual bool behind() const override;

	const NetWatch &watch() const { return *net; }

private:
	std::unique_ptr<NetWatch> net;
};
