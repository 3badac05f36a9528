#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

// A NetConnection is this machine's end of a network match: an ENet host
// with room for one other machine, and that machine once it is there. ENet
// brings the channels (reliable and ordered, or the newest only), the
// retries, the timeouts and the round-trip figures; this class only hands
// over bytes. What the bytes say is for others to check.
//
// A peer not heard for four seconds is dropped by ENet itself; the other
// limits (how big a packet, how much waiting data) keep what a peer can make
// this machine hold small.
class NetConnection {
public:
	struct Event {
		enum class Kind { Connected, Received, Disconnected };
		Kind kind = Kind::Received;
		uint8_t channel = 0;
		std::vector<uint8_t> data;
	};

	// Listens on the port (0: one the system picks, read back by port()) of
	// the address (empty: every address of this machine). Null, with the
	// reason, when the port cannot be opened.
	static std::unique_ptr<NetConnection> listen(const std::string &address, uint16_t port, std::string &problem);
	// Starts connecting to the host; a host that does not answer within the
	// patience ends in a Disconnected event. Null, with the reason, when the
	// host's name is not known.
	static std::unique_ptr<NetConnection> connect(const std::string &host, uint16_t port,
		uint32_t patienceMilliseconds, std::string &problem);
	// Gone without a word: the other machine finds out by its silence.
	~NetConnection();
	NetConnection(const NetConnection &) = delete;
	NetConnection &operator=(const NetConnection &) = delete;

	// Waits up to the milliseconds for traffic and gives the next event,
	// or false when none came.
	bool poll(uint32_t waitMilliseconds, Event &event);
	// Queues the bytes for the other machine; flush() sends what is queued
	// (poll() does too).
	void send(uint8_t channel, const std::vector<uint8_t> &bytes, bool reliable);
	void flush();
	// Closes once everything queued has arrived; a Disconnected event
	// follows.
	void close();
	// Lets the other machine go at once, with a notice it may not get, and
	// makes room for another.
	void drop();

	bool connected() const { return peer != nullptr && ready; }
	uint16_t port() const;
	// ENet's mean round trip to the other machine and its variance, in
	// milliseconds.
	uint32_t roundTrip() const;
	uint32_t roundTripVariance() const;
	// What this machine sent so far: the UDP payloads and their count.
	uint64_t bytesSent() const;
	uint64_t packetsSent() const;

private:
	NetConnection() = default;
	void configure(_ENetPeer *peer);

private:
	_ENetHost *host = nullptr;
	_ENetPeer *peer = nullptr;
	bool ready = false;
	// ENet's counters are 32-bit: they are moved here before they wrap.
	mutable uint64_t sentBytes = 0;
	mutable uint64_t sentPackets = 0;
};
