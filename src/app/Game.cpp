#include "app/Game.h"

#include "app/CommanderSeat.h"
#include "content/DataDigest.h"
#include "foundation/Log.h"
#include "foundation/PausableClock.h"
#include "match/Match.h"
#include "match/ReplayPlayer.h"
#include "match/ReplayReader.h"
#include "match/ReplayRecorder.h"
#include "screen/MatchScreen.h"

#include <SFML/Graphics/RenderTarget.hpp>

Game::Game(uint32_t seed)
{
	// The playing time counts the loading.
	PausableClock clock;
	loadedMatch = Match::load(seed, loadProblem);
	if(loadedMatch)
		matchScreen.reset(new MatchScreen(*loadedMatch, clock));
}

Game::~Game() = default;

void Game::record(const std::string &path)
{
	if(!matchScreen || path.empty())
		return;
	replayRecorder = ReplayRecorder::toFile(*loadedMatch, path, dataDigest());
	// A file that opens but takes no line (a full disk) has said so in its
	// WARNING entry: the log must not go on to claim a recording.
	if(replayRecorder && replayRecorder->failed())
		replayRecorder.reset();
	if(!replayRecorder)
		return;
	Log::info("Recording the match to ");
	Log::append(path);
	if(opponentSeat)
		opponentSeat->passOn(replayRecorder.get());
	else
		matchScreen->setObserver(replayRecorder.get());
}

void Game::opponent(Strength strength)
{
	if(!matchScreen || strength == Strength::None)
		return;
	opponentSeat.reset(new CommanderSeat(*matchScreen, strength));
	opponentSeat->passOn(replayRecorder.get());
	matchScreen->setObserver(opponentSeat.get());
	matchScreen->keepOtherSelections(true);
	Log::info("The opponent plays at strength ");
	Log::append(strengthName(strength));
}

void Game::watch(std::unique_ptr<ReplayReader> reader)
{
	if(!matchScreen)
		return;
	replayReader = std::move(reader);
	watchedReplay.reset(new ReplayPlayer(*loadedMatch, *replayReader));
	Log::info("Watching the replay ");
	Log::append(replayReader->name());
	matchScreen->watch(*watchedReplay);
}

void Game::draw(sf::RenderTarget &target, sf::RenderStates) const
{
	// The match draws with the default states whatever the window hands in.
	if(matchScreen)
		target.draw(*matchScreen, sf::RenderStates::Default);
}
