#include "net/NetConnection.h"

#include "net/NetProtocol.h"

#include <enet/enet.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
	// ENet needs one start per process; on the systems the game runs on it
	// holds no resources to give back.
	bool started()
	{
		static const bool ok = enet_initialize() == 0;
		return ok;
	}

	// ENet keeps at most this much of a peer's packets waiting to be read.
	const size_t waitingLimit = 1 << 20;

	// A host takes no packet longer than a match message; a joiner one as
	// long as a saved match the host may send it.
	_ENetHost *makeHost(const ENetAddress *address, size_t packetLimit, size_t peers = 1)
	{
		ENetHost *host = enet_host_create(address, peers, NetProtocol::channelCount, 0, 0);
		if(host)
		{
			host->maximumPacketSize = packetLimit;
			host->maximumWaitingData = std::max(waitingLimit, 2 * packetLimit);
		}
		return host;
	}
}

std::unique_ptr<NetConnection> NetConnection::listen(const std::string &address, uint16_t port, std::string &problem,
	size_t guestRoom)
{
	if(!started())
	{
		problem = "The network cannot be started";
		return nullptr;
	}
	ENetAddress bind;
	bind.host = ENET_HOST_ANY;
	bind.port = port;
	if(!address.empty() && enet_address_set_host_ip(&bind, address.c_str()) != 0)
	{
		problem = "Cannot host on \"" + address + "\": it is no address of this machine";
		return nullptr;
	}
	errno = 0;
	std::unique_ptr<NetConnection> connection(new NetConnection);
	connection->guestRoom = guestRoom;
	connection->host = makeHost(&bind, NetProtocol::packetLimit, 1 + guestRoom);
	if(!connection->host)
	{
		const int error = errno;
		problem = "Cannot host on port " + std::to_string(port) + ": "
			+ (error == EADDRINUSE ? std::string("another program uses it")
				: error ? std::string(std::strerror(error)) : std::string("the network refused"));
		return nullptr;
	}
	return connection;
}

std::unique_ptr<NetConnection> NetConnection::connect(const std::string &hostName, uint16_t port,
	uint32_t patienceMilliseconds, std::string &problem)
{
	if(!started())
	{
		problem = "The network cannot be started";
		return nullptr;
	}
	ENetAddress address;
	address.port = port;
	if(enet_address_set_host(&address, hostName.c_str()) != 0)
	{
		problem = "Cannot find the host \"" + hostName + "\"";
		return nullptr;
	}
	std::unique_ptr<NetConnection> connection(new NetConnection);
	connection->host = makeHost(nullptr, NetProtocol::savedMatchLimit);
	if(!connection->host)
	{
		problem = "Cannot open a port to join from";
		return nullptr;
	}
	connection->peer = enet_host_connect(connection->host, &address, NetProtocol::channelCount, 0);
	if(!connection->peer)
	{
		problem = "Cannot connect to " + hostName + ":" + std::to_string(port);
		return nullptr;
	}
	// Only the timeout: the throttle is set once connected, since the host
	// checks its answer against the figures the connection started with.
	enet_peer_timeout(connection->peer, 0, patienceMilliseconds, patienceMilliseconds);
	return connection;
}

NetConnection::~NetConnection()
{
	if(host)
		enet_host_destroy(host);
}

void NetConnection::configure(_ENetPeer *newPeer)
{
	const uint32_t timeout = NetProtocol::silenceMilliseconds;
	enet_peer_timeout(newPeer, 0, timeout, timeout);
	// Every declaration counts: ENet is not to drop them to ease a link
	// it finds slow.
	enet_peer_throttle_configure(newPeer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
}

bool NetConnection::poll(uint32_t waitMilliseconds, Event &event)
{
	if(!host)
		return false;
	ENetEvent got;
	// An event of a peer that is not ours (one dropped a moment ago) is
	// passed over.
	for(;;)
	{
		const int result = enet_host_service(host, &got, waitMilliseconds);
		if(result <= 0)
			return false;
		waitMilliseconds = 0;
		if(got.type == ENET_EVENT_TYPE_CONNECT)
		{
			if(peer && peer != got.peer)
			{
				if(guests.size() >= guestRoom)
				{
					enet_peer_reset(got.peer);
					continue;
				}
				configure(got.peer);
				const uint32_t guest = nextGuest++;
				guests[guest] = got.peer;
				event = Event();
				event.kind = Event::Kind::Connected;
				event.guest = guest;
				return true;
			}
			peer = got.peer;
			ready = true;
			configure(peer);
			event = Event();
			event.kind = Event::Kind::Connected;
			return true;
		}
		if(got.type == ENET_EVENT_TYPE_RECEIVE)
		{
			const uint32_t guest = guestOf(got.peer);
			const bool ours = (got.peer == peer && ready) || guest != 0;
			if(ours)
			{
				event = Event();
				event.kind = Event::Kind::Received;
				event.channel = got.channelID;
				event.data.assign(got.packet->data, got.packet->data + got.packet->dataLength);
				event.guest = guest;
			}
			enet_packet_destroy(got.packet);
			if(ours)
				return true;
			continue;
		}
		if(got.type == ENET_EVENT_TYPE_DISCONNECT)
		{
			if(got.peer != peer)
			{
				const uint32_t guest = guestOf(got.peer);
				if(guest == 0)
					continue;
				guests.erase(guest);
				event = Event();
				event.kind = Event::Kind::Disconnected;
				event.guest = guest;
				return true;
			}
			peer = nullptr;
			ready = false;
			event = Event();
			event.kind = Event::Kind::Disconnected;
			return true;
		}
	}
}

uint32_t NetConnection::guestOf(const _ENetPeer *of) const
{
	for(const auto &guest : guests)
		if(guest.second == of)
			return guest.first;
	return 0;
}

void NetConnection::send(uint8_t channel, const std::vector<uint8_t> &bytes, bool reliable)
{
	if(!connected())
		return;
	sendOn(peer, channel, bytes, reliable);
}

void NetConnection::sendTo(uint32_t guest, uint8_t channel, const std::vector<uint8_t> &bytes, bool reliable)
{
	auto found = guests.find(guest);
	if(found != guests.end())
		sendOn(found->second, channel, bytes, reliable);
}

void NetConnection::closeGuest(uint32_t guest)
{
	auto found = guests.find(guest);
	if(found != guests.end())
		enet_peer_disconnect_later(found->second, 0);
}

void NetConnection::dropGuest(uint32_t guest)
{
	auto found = guests.find(guest);
	if(found == guests.end())
		return;
	enet_peer_disconnect_now(found->second, 0);
	guests.erase(found);
}

void NetConnection::closeGuests()
{
	for(const auto &guest : guests)
		enet_peer_disconnect_later(guest.second, 0);
}

void NetConnection::dropGuests()
{
	for(const auto &guest : guests)
		enet_peer_disconnect_now(guest.second, 0);
	guests.clear();
}

uint32_t NetConnection::demote()
{
	if(!peer)
		return 0;
	const uint32_t guest = nextGuest++;
	guests[guest] = peer;
	peer = nullptr;
	ready = false;
	return guest;
}

bool NetConnection::promote(uint32_t guest)
{
	auto found = guests.find(guest);
	if(peer || found == guests.end())
		return false;
	peer = found->second;
	ready = true;
	guests.erase(found);
	return true;
}

void NetConnection::sendOn(_ENetPeer *to, uint8_t channel, const std::vector<uint8_t> &bytes, bool reliable)
{
	ENetPacket *packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
	// ENet weighs what is sent against the limit of what it takes in: a
	// saved match goes out longer than this machine takes any message, and
	// the limit stands again for what arrives.
	const size_t limit = host->maximumPacketSize;
	if(bytes.size() > limit && bytes.size() <= NetProtocol::savedMatchLimit)
		host->maximumPacketSize = bytes.size();
	if(packet && enet_peer_send(to, channel, packet) != 0)
		enet_packet_destroy(packet);
	host->maximumPacketSize = limit;
}

void NetConnection::flush()
{
	if(host)
		enet_host_flush(host);
}

void NetConnection::close()
{
	if(peer)
		enet_peer_disconnect_later(peer, 0);
}

void NetConnection::drop()
{
	if(!peer)
		return;
	enet_peer_disconnect_now(peer, 0);
	peer = nullptr;
	ready = false;
}

uint16_t NetConnection::port() const
{
	return host ? host->address.port : 0;
}

uint32_t NetConnection::roundTrip() const
{
	return peer ? peer->roundTripTime : 0;
}

uint32_t NetConnection::roundTripVariance() const
{
	return peer ? peer->roundTripTimeVariance : 0;
}

uint64_t NetConnection::bytesSent() const
{
	if(host)
	{
		sentBytes += host->totalSentData;
		host->totalSentData = 0;
	}
	return sentBytes;
}

uint64_t NetConnection::packetsSent() const
{
	if(host)
	{
		sentPackets += host->totalSentPackets;
		host->totalSentPackets = 0;
	}
	return sentPackets;
}
