#include "app/WatchPlay.h"

#include "foundation/GameFolders.h"
#include "net/NetProtocol.h"

WatchPlay::WatchPlay(std::unique_ptr<NetWatch> watch)
	: net(std::move(watch))
{
	// A save of a step out of sync goes where the player's saves go.
	net->keepStateIn(GameFolders::forThisRun().saves());
}

WatchPlay::~WatchPlay()
{
	net->leave();
}

bool WatchPlay::behind() const
{
	// A moment behind the players is where a watcher stands; more than a
	// second of play is falling behind.
	return net->watching() && net->complete() - net->step() > NetProtocol::playingRate;
}
