#include "ProgressLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {
	std::string fixed(double value, int decimals)
	{
		char text[64];
		std::snprintf(text, sizeof(text), "%.*f", decimals, value);
		return text;
	}
}

bool ProgressLine::standardErrorIsTerminal()
{
	return isatty(STDERR_FILENO) == 1;
}

size_t ProgressLine::terminalColumns()
{
	winsize size{};
	if(ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
		return size.ws_col;
	return 80;
}

ProgressLine::ProgressLine(std::ostream &out, bool shown, size_t columns)
	: out(out), isShown(shown), columns(columns)
{
}

ProgressLine::~ProgressLine()
{
	clear();
}

std::string ProgressLine::duration(double seconds)
{
	const int64_t whole = static_cast<int64_t>(std::ceil(std::max(0.0, seconds)));
	const int64_t hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
	std::string text = hours ? std::to_string(hours) + ":" + (minutes < 10 ? "0" : "") : "";
	return text + std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::string ProgressLine::text(const ProgressFigures &figures)
{
	std::string line = std::to_string(figures.done) + "/" + std::to_string(figures.total) + " matches";
	// Until a match is done nothing tells how fast they go.
	if(figures.done && figures.seconds > 0.0)
	{
		const double rate = static_cast<double>(figures.done) / figures.seconds;
		line += ", " + fixed(rate, rate < 10.0 ? 2 : 1) + "/s, "
			+ duration(static_cast<double>(figures.total - figures.done) / rate) + " left";
	}
	if(figures.tournament)
	{
		const uint64_t played = figures.wins + figures.losses + figures.draws;
		line += ", " + figures.player + " " + std::to_string(figures.wins) + "-" + std::to_string(figures.losses)
			+ "-" + std::to_string(figures.draws);
		if(played)
		{
			const double score = (static_cast<double>(figures.wins) + static_cast<double>(figures.draws) / 2.0)
				/ static_cast<double>(played);
			line += " (" + fixed(100.0 * score, 1) + "%), Elo " + Pentanomial::eloText(figures.elo.elo) + " ["
				+ Pentanomial::eloText(figures.elo.low) + ", " + Pentanomial::eloText(figures.elo.high) + "]";
		}
	}
	return line;
}

void ProgressLine::update(const ProgressFigures &figures)
{
	if(!isShown)
		return;
	last = text(figures);
	const auto now = std::chrono::steady_clock::now();
	// A line wiped for a result line is drawn again at once.
	if(drawnWidth && figures.done != figures.total && now - drawnAt < std::chrono::milliseconds(200))
		return;
	drawnAt = now;
	draw();
}

void ProgressLine::clear()
{
	if(!isShown || !drawnWidth)
		return;
	// Blanks over the old line: no terminal codes needed.
	out << '\r' << std::string(drawnWidth, ' ') << '\r' << std::flush;
	drawnWidth = 0;
}

void ProgressLine::redraw()
{
	if(isShown && !last.empty())
		draw();
}

void ProgressLine::draw()
{
	// A line wider than the terminal would wrap, and the next one would
	// start on the row below.
	std::string shownText = last;
	if(columns && shownText.size() >= columns)
		shownText.resize(columns - 1);
	// A shorter line leaves no tail of the longer one before it.
	out << '\r' << shownText;
	if(drawnWidth > shownText.size())
		out << std::string(drawnWidth - shownText.size(), ' ');
	out << std::flush;
	drawnWidth = std::max(drawnWidth, shownText.size());
}
