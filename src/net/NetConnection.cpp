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
	_ENetHost *makeHost(const ENetAddress *address, size_t packetLimit)
	{
		ENetHost *host = enet_host_create(address, 1, NetProtocol::channelCount, 0, 0);
		if(host)
		{
			host->maximumPacketSize = packetLimit;
			host->maximumWaitingData = std::max(waitingLimit, 2 * packetLimit);
		}
		return host;
	}
}

std::unique_ptr<NetConnection> NetConnection::listen(const std::string &address, uint16_t port, std::string &problem)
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
	connection->host = makeHost(&bind, NetProtocol::packetLimit);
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
				enet_peer_reset(got.peer);
				continue;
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
			const bool ours = got.peer == peer && ready;
			if(ours)
			{
				event = Event();
				event.kind = Event::Kind::Received;
				event.channel = got.channelID;
				event.data.assign(got.packet->data, got.packet->data + got.packet->dataLength);
			}
			enet_packet_destroy(got.packet);
			if(ours)
				return true;
			continue;
		}
		if(got.type == ENET_EVENT_TYPE_DISCONNECT)
		{
			if(got.peer != peer)
				continue;
			peer = nullptr;
			ready = false;
			event = Event();
			event.kind = Event::Kind::Disconnected;
			return true;
		}
	}
}

void NetConnection::send(uint8_t channel, const std::vector<uint8_t> &bytes, bool reliable)
{
	if(!connected())
		return;
	ENetPacket *packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
	// ENet weighs what is sent against the limit of what it takes in: a
	// saved match goes out longer than this machine takes any message, and
	// the limit stands again for what arrives.
	const size_t limit = host->maximumPacketSize;
	if(bytes.size() > limit && bytes.size() <= NetProtocol::savedMatchLimit)
		host->maximumPacketSize = bytes.size();
	if(packet && enet_peer_send(peer, channel, packet) != 0)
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
