#pragma once

#include <string>

// A SharedMatch is a match played with another machine, as the screen sees
// it: the screen still draws it and hands the player's orders to its
// session, but Space pauses both machines, the steps come at the shared pace
// of 60 a second whatever the frame rate, and the other machine decides when
// they may be made. What it has to say (waiting for a player, the other
// player gone, out of sync) stands over the board.
class SharedMatch {
public:
	virtual ~SharedMatch() = default;

	// Whether the match is under way: started, and not broken off.
	virtual bool playing() const = 0;
	// Whether both machines stand at a pause.
	virtual bool paused() const = 0;
	// Space: pauses both machines, or resumes them.
	virtual void togglePause() = 0;
	// The line to show over the board; empty for none.
	virtual std::string notice() const = 0;
	// A match watched, not played: no side is commanded for orders, and
	// Tab shows the other side.
	virtual bool watched() const { return false; }
	// Watched, and fallen behind the players: it catches up.
	virtual bool behind() const { return false; }
};
