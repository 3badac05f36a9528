#include "app/NetworkPlay.h"

#include "net/Lockstep.h"

NetworkPlay::NetworkPlay(std::unique_ptr<NetMatch> match)
	: net(std::move(match))
{
}

NetworkPlay::~NetworkPlay()
{
	net->leave();
}

bool NetworkPlay::playing() const
{
	return net->state() == NetMatch::State::Playing;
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
