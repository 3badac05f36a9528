#include "app/MenuSystem.h"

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

MenuSystem::MenuSystem(uint32_t seed)
{
	// The playing time counts the loading.
	PausableClock clock;
	match = Match::load(seed, loadProblem);
	if(match)
		screen.reset(new MatchScreen(*match, clock));
}

MenuSystem::~MenuSystem() = default;

void MenuSystem::record(const std::string &path)
{
	if(!screen || path.empty())
		return;
	recorder = ReplayRecorder::toFile(*match, path, dataDigest());
	// A file that opens but takes no line (a full disk) has said so in its
	// WARNING entry: the log must not go on to claim a recording.
	if(recorder && recorder->failed())
		recorder.reset();
	if(!recorder)
		return;
	Log::info("Recording the match to ");
	Log::append(path);
	if(seat)
		seat->passOn(recorder.get());
	else
		screen->setObserver(recorder.get());
}

void MenuSystem::opponent(Strength strength)
{
	if(!screen || strength == Strength::None)
		return;
	seat.reset(new CommanderSeat(*screen, strength));
	seat->passOn(recorder.get());
	screen->setObserver(seat.get());
	screen->keepOtherSelections(true);
	Log::info("The opponent plays at strength ");
	Log::append(strengthName(strength));
}

void MenuSystem::watch(std::unique_ptr<ReplayReader> reader)
{
	if(!screen)
		return;
	replayReader = std::move(reader);
	replayPlayer.reset(new ReplayPlayer(*match, *replayReader));
	Log::info("Watching the replay ");
	Log::append(replayReader->name());
	screen->watch(*replayPlayer);
}

void MenuSystem::draw(sf::RenderTarget &target, sf::RenderStates) const
{
	// The match draws with the default states whatever the window hands in.
	if(state == matchScreen && screen)
		target.draw(*screen, sf::RenderStates::Default);
}
