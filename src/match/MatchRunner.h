#pragma once

#include "match/Piece.h"

#include <cstdint>
#include <memory>
#include <string>

class Game;

// A MatchRunner plays one match the way the game does, without a window and
// without input: it seeds the generator, builds the Game as the game builds it
// and calls its frame update as the game's loop does. The headless match runner
// and its tests use it, so a seed and a data set give exactly the match the
// game plays from the same seed.
class MatchRunner {
public:
	// Why the data set under the working directory cannot make a match, or an
	// empty text when it can. Reads the data files without building a match.
	static std::string dataProblem();

	// srand(seed), then the Game; its two kings take the first two draws.
	explicit MatchRunner(uint32_t seed);
	~MatchRunner();

	// One frame with no input: one simulation step while the match runs.
	void step();
	// Up to maxSteps frames, stopping after the step in which a king fell.
	void run(int64_t maxSteps);

	bool over() const;
	// Simulation steps made so far.
	int32_t steps() const;
	int32_t liveCount(Side side) const;
	// "running" while both kings stand, else the game's result text.
	std::string result() const;

public:
	std::unique_ptr<Game> game;
};
