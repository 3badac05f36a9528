#pragma once

#include <SFML/Window/Keyboard.hpp>

#include <cstdint>
#include <string>

class Match;
class MatchSession;
class ReplayPlayer;

// A ReplayWatch is the screen's side of watching a replay: the speed the
// player sets with + and - (1, 2, 4 or 8 steps a frame), the steps of each
// frame, the jumps 600 steps on and back and to the start, and what the
// screen says and logs once the replay stops. It has the session keep the
// snapshots that jumps back go to.
class ReplayWatch {
public:
	static constexpr int32_t fastest = 8;
	// PageDown jumps this many steps on, PageUp as many back.
	static constexpr int32_t jumpSteps = 600;

	// The session watches a replay and must outlive the watch; the
	// recording ends at that step (-1 when not known).
	explicit ReplayWatch(MatchSession &session, int32_t lastStep = -1);

	// + (either key) doubles the speed, - halves it. False for any other
	// key.
	bool handleKey(sf::Keyboard::Key key);
	// The frame's steps, as many as the speed while the replay plays. True
	// when the replay stopped during them.
	bool stepFrame();
	// PageDown: the replay played on by jumpSteps at once, or to where it
	// stops. True when it stopped during them.
	bool jumpForward();
	// PageUp: the replay back by jumpSteps, or to step 0 when nearer; Home:
	// back to step 0. The replay plays on from the nearest snapshot to
	// there, its hashes checked again. True when the match went back;
	// false at step 0, or for a replay whose file cannot be read again (a
	// pipe). A replay that had stopped plays again from there, unless it
	// stops on the way for the reason it stopped before.
	bool jumpBack();
	bool jumpToStart();
	// Logs why the replay stopped and gives the notice to show over the
	// board.
	std::string stopped(const Match &match) const;

	int32_t speed() const { return stepsPerFrame; }
	int32_t lastStep() const { return recordingEnd; }
	const ReplayPlayer &player() const;

private:
	MatchSession &session;
	int32_t stepsPerFrame = 1;
	int32_t recordingEnd = -1;
};
