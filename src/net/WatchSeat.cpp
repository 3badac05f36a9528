/*
 * Runs a watched match without a window. The network watcher hands over a loaded session, which
 * the seat then owns, and each turn first hears the network and then advances that session as far
 * as it may go.
 */
#include "net/WatchSeat.h"

#include "session/MatchSession.h"

WatchSeat::WatchSeat(const Settings &settings)
	: settings(settings)
{
}

WatchSeat::~WatchSeat()
{
	// The watcher is linked to the session: it goes first.
	net.reset();
}

std::unique_ptr<WatchSeat> WatchSeat::watch(const std::string &hostName, uint16_t port, const Settings &settings,
	uint32_t patienceMilliseconds)
{
	std::unique_ptr<WatchSeat> seat(new WatchSeat(settings));
	WatchSeat *self = seat.get();
	// The callback keeps a plain pointer to the seat: returning the unique_ptr moves only the
	// pointer, so the seat's address holds.
	seat->net = NetWatch::watch(hostName, port, settings.dataDigest,
		[self](LoadedSave save) {
			self->seat = std::move(save.session);
			return self->seat.get();
		},
		settings.clock, patienceMilliseconds);
	return seat;
}

bool WatchSeat::turn(uint32_t longestWait)
{
	// Steps to make: no waiting for the network.
	const bool behind = seat && net->watching() && seat->running() && !seat->held();
	net->update(behind ? 0 : longestWait);
	if(!seat || !net->watching())
		return net->state() == NetWatch::State::Connecting || net->watching();
	// Both conditions are asked again before each step, so the loop ends as soon as the session is
	// held or over.
	for(int32_t made = 0; made < settings.stepsPerTurn && seat->running() && !seat->held(); ++made)
		seat->advance();
	return net->state() == NetWatch::State::Connecting || net->watching();
}
