#include "app/Game.h"

#include "app/NetworkPlay.h"
#include "app/WatchPlay.h"
#include "content/DataDigest.h"
#include "foundation/Log.h"
#include "foundation/PausableClock.h"
#include "match/Match.h"
#include "match/MatchStats.h"
#include "net/NetAddress.h"
#include "net/NetMatch.h"
#include "screen/MatchScreen.h"
#include "session/MatchSession.h"
#include "session/RecordingEnd.h"
#include "session/SaveFormat.h"
#include "session/ReplayReader.h"
#include "session/ReplayRecorder.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include <array>

Game::Game(uint32_t seed)
{
	load(seed);
}

void Game::load(uint32_t seed)
{
	// The record and the screen read the session's match.
	const bool overviewShown = matchScreen && matchScreen->overview().shown();
	matchScreen.reset();
	matchRecord.reset();
	matchSession.reset();
	loadedMatch = nullptr;
	// The playing time counts the loading.
	PausableClock clock;
	std::unique_ptr<Match> match = Match::load(seed, loadProblem);
	if(!match)
		return;
	loadedMatch = match.get();
	matchSession.reset(new MatchSession(std::move(match)));
	matchRecord.reset(new MatchStats(*loadedMatch));
	matchSession->listen(matchRecord.get());
	matchSession->carryRecord(matchRecord.get());
	matchScreen.reset(new MatchScreen(*matchSession, clock));
	matchScreen->setRecord(matchRecord.get());
	// The host's match in a joiner's window: the overview as the player had
	// it on the match it replaces.
	matchScreen->showOverview(overviewShown);
}

Game::Game(LoadedSave loaded, SteadyTime::Source pace)
{
	takeOver(std::move(loaded), pace);
	fromSave = matchScreen != nullptr;
}

void Game::takeOver(LoadedSave loaded, SteadyTime::Source pace)
{
	if(!loaded.session)
	{
		loadProblem = loaded.problem;
		return;
	}
	// The record and the screen read the session's match.
	const bool overviewShown = matchScreen && matchScreen->overview().shown();
	matchScreen.reset();
	matchRecord.reset();
	matchSession.reset();
	PausableClock clock;
	clock.bank(sf::microseconds(SaveFormat::playingMilliseconds(loaded.view, loaded.match->steps()) * 1000));
	loadedMatch = loaded.match;
	matchSession = std::move(loaded.session);
	// The record goes on counting the orders given so far.
	std::array<int32_t, 2> orders = {0, 0};
	for(const ReplayRecord &record : matchSession->history())
		if(record.kind == ReplayRecord::Kind::Order)
			++orders[static_cast<size_t>(record.order.side)];
	// The record goes on from the save's, which a save made before records
	// were kept lacks: its graphs then start at its step.
	matchRecord.reset(new MatchStats(*loadedMatch, orders, std::move(loaded.record)));
	matchSession->listen(matchRecord.get());
	matchSession->carryRecord(matchRecord.get());
	matchScreen.reset(new MatchScreen(*matchSession, clock));
	matchScreen->setRecord(matchRecord.get());
	// A commander on the other side keeps its selection apart from the
	// player's, as the opponent does.
	const Side other = otherSide(matchSession->playerSide());
	matchScreen->keepOtherSelections(matchSession->hasOpponent() || matchSession->commander(other));
	if(matchSession->hasOpponent())
		matchScreen->playSteadily(pace);
	matchScreen->restoreView(loaded.view);
	// The host's match in a joiner's or a watcher's window: the overview as
	// the player had it on the match it replaces.
	matchScreen->showOverview(overviewShown);
}

Game::~Game() = default;

const ReplayRecorder *Game::recorder() const
{
	return matchSession ? matchSession->recorder() : nullptr;
}

const ReplayPlayer *Game::replayPlayer() const
{
	return matchSession ? matchSession->replay() : nullptr;
}

void Game::record(const std::string &path)
{
	if(!matchScreen || path.empty())
		return;
	std::unique_ptr<ReplayRecorder> recorder = ReplayRecorder::toFile(*loadedMatch, path, dataDigest(),
		&matchSession->history());
	// A file that opens but takes no line (a full disk) has said so in its
	// WARNING entry: the log must not go on to claim a recording.
	if(!recorder || recorder->failed())
		return;
	Log::info("Recording the match to ");
	Log::append(path);
	matchSession->record(std::move(recorder));
}

SaveWritten Game::save(const std::string &path) const
{
	if(!matchScreen)
	{
		SaveWritten nothing;
		nothing.reason = "there is no match";
		return nothing;
	}
	return writeSave(*matchSession, path, matchScreen->saveView());
}

SaveWritten Game::saveNew(const std::string &stem) const
{
	if(!matchScreen)
	{
		SaveWritten nothing;
		nothing.reason = "there is no match";
		return nothing;
	}
	return writeNewSave(*matchSession, stem, matchScreen->saveView());
}

void Game::opponent(Strength strength, SteadyTime::Source clock)
{
	if(!matchScreen || strength == Strength::None)
		return;
	// A loaded save's commander seated for good on that side gives way:
	// one hand answers for a side.
	matchSession->seatCommander(otherSide(matchSession->playerSide()), Strength::None);
	matchSession->seatOpponent(strength);
	matchScreen->keepOtherSelections(true);
	// Against an opponent the pace is the match's own, not the display's:
	// its "minute and a half" is one on any machine.
	matchScreen->playSteadily(clock);
	Log::info("The opponent plays at strength ");
	Log::append(strengthName(strength));
}

void Game::watch(std::unique_ptr<ReplayReader> reader)
{
	if(!matchScreen)
		return;
	const std::string name = reader->name();
	matchSession->watch(std::move(reader));
	Log::info("Watching the replay ");
	Log::append(name);
	matchScreen->watch(recordedLastStep(name));
}

std::string Game::host(const NetAddress &address, Side side, RecordingPath recording, int32_t rejoinSeconds)
{
	if(!matchScreen)
		return "";
	sharedRecording = std::move(recording);
	// The side is taken before the match is shared: then it is for good.
	if(matchScreen->controlledSide() != side)
		matchScreen->switchControl();
	NetMatch::Terms terms;
	terms.seed = loadedMatch->seed();
	terms.hostSide = side;
	terms.rejoinSeconds = rejoinSeconds;
	// A saved match goes on for both from here: the player who joins loads
	// it as it stands, the opponent gone from the other side.
	if(fromSave)
	{
		matchSession->seatOpponent(Strength::None);
		terms.save = SaveFormat::text(*matchSession, matchScreen->saveView(), dataDigest());
		// The player could never be sent it: nothing is hosted.
		const std::string tooLong = NetMatch::saveTooLong(terms.save.size());
		if(!tooLong.empty())
			return "cannot be hosted: " + tooLong;
	}
	networkPlay.reset(new NetworkPlay(NetMatch::host(address.host, address.port, terms, dataDigest(),
		[this](uint32_t seed, Side own) { return startShared(seed, own); })));
	matchScreen->share(*networkPlay);
	return "";
}

void Game::join(const NetAddress &address, RecordingPath recording)
{
	if(!matchScreen)
		return;
	sharedRecording = std::move(recording);
	joined = true;
	std::unique_ptr<NetMatch> net = NetMatch::join(address.host, address.port, dataDigest(),
		[this](uint32_t seed, Side own) { return startShared(seed, own); });
	net->startSavedWith([this](LoadedSave save, Side own) { return startSaved(std::move(save), own); });
	networkPlay.reset(new NetworkPlay(std::move(net)));
	matchScreen->share(*networkPlay);
	// Until the host's match arrives, the window's own match is no side's.
	matchScreen->showJoining(address.text());
}

void Game::watchMatch(const NetAddress &address)
{
	if(!matchScreen)
		return;
	watchPlay.reset(new WatchPlay(NetWatch::watch(address.host, address.port, dataDigest(),
		[this](LoadedSave save) { return startWatching(std::move(save)); })));
	matchScreen->share(*watchPlay);
}

MatchSession *Game::startWatching(LoadedSave save)
{
	// Nobody here gives orders: both sides are the players'.
	MatchSession &session = *save.session;
	session.seatOpponent(Strength::None);
	session.seatCommander(Side::White, Strength::None);
	session.seatCommander(Side::Black, Strength::None);
	takeOver(std::move(save));
	if(!matchScreen)
		return nullptr;
	matchScreen->keepOtherSelections(false);
	matchScreen->share(*watchPlay);
	return matchSession.get();
}

MatchSession *Game::startSaved(LoadedSave save, Side side)
{
	// This machine plays the side the save's player did not command, and
	// nobody else: the other side is the host's.
	MatchSession &session = *save.session;
	session.seatOpponent(Strength::None);
	session.seatCommander(side, Strength::None);
	session.seatPlayer(side);
	takeOver(std::move(save));
	if(!matchScreen)
		return nullptr;
	matchScreen->keepOtherSelections(false);
	matchScreen->share(*networkPlay);
	// The recording goes on from the save's history, as the host's does.
	if(sharedRecording)
		record(sharedRecording(loadedMatch->seed(), side));
	return matchSession.get();
}

MatchSession *Game::startShared(uint32_t seed, Side side)
{
	// A joiner shows a match of its own until the host's seed arrives.
	if(joined)
	{
		load(seed);
		if(!matchScreen)
			return nullptr;
		if(matchScreen->controlledSide() != side)
			matchScreen->switchControl();
		matchScreen->share(*networkPlay);
	}
	if(sharedRecording)
		record(sharedRecording(seed, side));
	return matchSession.get();
}

void Game::update()
{
	if(networkPlay)
	{
		networkPlay->hear();
		// Under the notice, which stays "The other player left": how long
		// the host waits and how the player joins again, said again before
		// a message's time runs out.
		const std::string rejoin = networkPlay->rejoinStatus();
		if(matchScreen && (rejoin != toldRejoin || (!rejoin.empty() && rejoinTold.getElapsedTime() > sf::seconds(3.f))))
		{
			matchScreen->tell(rejoin);
			toldRejoin = rejoin;
			rejoinTold.restart();
		}
	}
	if(watchPlay)
		watchPlay->hear();
	if(matchScreen)
		matchScreen->update();
	if(networkPlay)
		networkPlay->tell();
}

void Game::draw(sf::RenderTarget &target, sf::RenderStates) const
{
	// The match draws with the default states whatever the window hands in.
	if(matchScreen)
		target.draw(*matchScreen, sf::RenderStates::Default);
}
