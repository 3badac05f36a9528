#include "app/NetworkPlay.h"

#include "foundation/GameFolders.h"
#include "net/Lockstep.h"

NetworkPlay::NetworkPlay(std::unique_ptr<NetMatch> match)
	: net(std::move(match))
{
	// What a match out of sync leaves behind goes where the player's saves
	// go, not into the folder the game was started from.
	net->keepStateIn(GameFolders::forThisRun().saves());
	// A joiner's token, which takes its seat back after a crash, is kept
	// with the saves too: a game started again finds it there.
	net->keepTokenIn(GameFolders::forThisRun().saves());
}

NetworkPlay::~NetworkPlay()
{
	net->leave();
}

bool NetworkPlay::playing() const
{
	return net->state() == NetMatch::State::Playing;
}

bool NetworkPlay::live() const
{
	switch(net->state())
	{
		case NetMatch::State::Waiting:
		case NetMatch::State::Connecting:
		case NetMatch::State::Starting:
		case NetMatch::State::Playing:
			return true;
		default:
			break;
	}
	return false;
}

bool NetworkPlay::paused() const
{
	return net->lockstep() && net->lockstep()->paused();
}

void NetworkPlay::togglePause()
{
	net->togglePause();
}

std::string NetworkPlay::notice() const
{
	// A host that refused a player says why under its wait.
	if(net->state() == NetMatch::State::Waiting && !net->refusal().empty())
		return net->notice() + "\n" + net->refusal();
	return net->notice();
}
