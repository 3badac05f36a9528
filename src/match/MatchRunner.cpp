#include "match/MatchRunner.h"

#include "content/Behaviour.h"
#include "content/ChessSet.h"
#include "match/Game.h"
#include "match/PiecePool.h"

#include <cstdlib>

std::string MatchRunner::dataProblem()
{
	// The same readers and the same rule the Game applies while it is built,
	// so the answer cannot differ from what the Game would decide.
	std::unique_ptr<BehaviourList> behaviours = loadBehaviours();
	std::unique_ptr<ChessSet> chessSet = loadChessSet(*behaviours);
	return Game::unusableDataReason(*behaviours, *chessSet);
}

MatchRunner::MatchRunner(uint32_t seed)
{
	std::srand(seed);
	game.reset(new Game);
}

MatchRunner::~MatchRunner() = default;

void MatchRunner::step()
{
	game->update();
}

void MatchRunner::run(int64_t maxSteps)
{
	for(int64_t i = 0; i < maxSteps && game->usable && !game->matchOver; ++i)
		step();
}

bool MatchRunner::over() const
{
	return game->usable && game->matchOver;
}

int32_t MatchRunner::steps() const
{
	return game->simFrame;
}

int32_t MatchRunner::liveCount(Side side) const
{
	if(!game->usable)
		return 0;
	int32_t count = 0;
	for(const Piece &piece : game->pool->pieces)
		if(!piece.dead && piece.side == side)
			++count;
	return count;
}

std::string MatchRunner::result() const
{
	return over() ? std::string(game->resultText.getString()) : "running";
}
