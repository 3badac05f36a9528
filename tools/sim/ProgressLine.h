#pragma once

#include "Pentanomial.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

// What the progress line of a long run tells.
struct ProgressFigures {
	uint64_t done = 0;
	uint64_t total = 0;
	double seconds = 0.0;
	// A tournament's running score for player A: its name, its wins, losses
	// and draws (unfinished matches among them) and its rating.
	bool tournament = false;
	std::string player;
	uint64_t wins = 0, losses = 0, draws = 0;
	EloRange elo;
};

// The ProgressLine is the one line velmor-sim keeps up to date on standard
// error while it plays many matches: how many are done of how many, how fast
// they go, how long the rest will take, and in a tournament the running
// score and rating. It shows only on a terminal, so that nothing of it ends
// up in a file or a pipe; the result lines on standard output are untouched,
// and the line is wiped before each of them is printed and drawn again after.
class ProgressLine {
public:
	// Whether standard error is a terminal, and how wide.
	static bool standardErrorIsTerminal();
	static size_t terminalColumns();

	// Draws on out when shown, cut to fit that many columns (0: any
	// number); a line that is not shown writes nothing.
	ProgressLine(std::ostream &out, bool shown, size_t columns = 0);
	~ProgressLine();

	// New figures; drawn at once when the last drawing is a fifth of a
	// second old, when the line was wiped, or when all is done.
	void update(const ProgressFigures &figures);
	// Wipes the line, before a line goes to standard output on the same
	// terminal.
	void clear();
	// Draws the last figures again, after such a line.
	void redraw();
	bool shown() const { return isShown; }

	// The line itself: "46/200 matches, 1.8/s, 1:25 left" and for a
	// tournament ", hard 30-14-2 (67.4%), Elo +126.3 [+80.1, +170.2]".
	static std::string text(const ProgressFigures &figures);
	// "0:07", "12:30", "1:02:05".
	static std::string duration(double seconds);

private:
	void draw();

private:
	std::ostream &out;
	bool isShown;
	size_t columns;
	std::string last;
	size_t drawnWidth = 0;
	std::chrono::steady_clock::time_point drawnAt;
};
