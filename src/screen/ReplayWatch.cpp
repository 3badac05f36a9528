/*
 * Drives a replaying session from the screen. Keys set how many steps a frame makes, the forward
 * calls advance the session until their count is reached or it stops running, and the back jumps
 * hand it a target step. Once a forward call returns true, stopped turns the player's final state
 * into a log line and a notice.
 */
#include "screen/ReplayWatch.h"

#include "foundation/GameFolders.h"
#include "foundation/Log.h"
#include "match/Match.h"
#include "session/MatchSession.h"
#include "session/ReplayPlayer.h"
#include "session/ReplaySnapshots.h"

#include <algorithm>

ReplayWatch::ReplayWatch(MatchSession &session, int32_t lastStep)
	: session(session), recordingEnd(lastStep)
{
	session.keepSnapshots(ReplaySnapshots::mostKept);
}

const ReplayPlayer &ReplayWatch::player() const
{
	return *session.replay();
}

bool ReplayWatch::handleKey(sf::Keyboard::Key key)
{
	// The main keyboard's + shares its key with =.
	if(key == sf::Keyboard::Add || key == sf::Keyboard::Equal)
	{
		// At either limit the speed stays, yet the key still counts as handled.
		if(stepsPerFrame < fastest)
			stepsPerFrame *= 2;
		return true;
	}
	if(key == sf::Keyboard::Subtract || key == sf::Keyboard::Hyphen)
	{
		if(stepsPerFrame > 1)
			stepsPerFrame /= 2;
		return true;
	}
	return false;
}

bool ReplayWatch::stepFrame()
{
	// A replay that had already stopped gives false, so its stop is reported once and not on every
	// later frame.
	if(!session.running())
		return false;
	// Tested before each step: at speed 8, a replay that stops on the third step makes no fourth.
	for(int32_t i = 0; i < stepsPerFrame && session.running(); ++i)
		session.advance();
	return !session.running();
}

bool ReplayWatch::jumpForward()
{
	if(!session.running())
		return false;
	for(int32_t i = 0; i < jumpSteps && session.running(); ++i)
		session.advance();
	return !session.running();
}

bool ReplayWatch::jumpBack()
{
	// At step 250 the target would be -350, so it is held to 0.
	return session.goBack(std::max(session.match().steps() - jumpSteps, 0));
}

bool ReplayWatch::jumpToStart()
{
	return session.goBack(0);
}

std::string ReplayWatch::stopped(const Match &match) const
{
	const ReplayPlayer &replay = player();
	const std::string step = std::to_string(match.steps());
	const std::string hashes = std::to_string(replay.hashesMatched());
	switch(replay.state())
	{
		case ReplayPlayer::State::Finished:
			Log::info("Replay finished at step " + step + ": " + hashes + " hashes matched");
			return "End of the replay at step " + step + ": all " + hashes + " hashes matched";
		case ReplayPlayer::State::Differs:
		{
			const std::string at = std::to_string(replay.differingStep());
			Log::error("Replay differs from its recording at step " + at + ": " + replay.problem());
			return "The replay differs from its recording at step " + at;
		}
		case ReplayPlayer::State::Malformed:
			Log::error("Replay stopped: " + replay.problem());
			return "The replay stopped at a broken line: see " + Log::nameFor(GameFolders::logName);
		case ReplayPlayer::State::Playing:
			break;
	}
	return "";
}
