#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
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
// A host may also take guests beside that machine (a match's watchers): each
// has a number of its own, which its events carry; the other machine's is 0.
// One that comes while the other machine is connected is a guest; the host
// may make its other machine a guest, or a guest its other machine, once it
// knows who they are.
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
		// 0: the other machine; otherwise the guest's number.
		uint32_t guest = 0;
	};

	// Listens on the port (0: one the system picks, read back by port()) of
	// the address (empty: every address of this machine). Null, with the
	// reason, when the port cannot be opened. Room for so many guests
	// besides the other machine.
	static std::unique_ptr<NetConnection> listen(const std::string &address, uint16_t port, std::string &problem,
		size_t guestRoom = 0);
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

	// The guest's side of the same: what it is sent, closing it once that
	// has arrived, letting it go at once.
	void sendTo(uint32_t guest, uint8_t channel, const std::vector<uint8_t> &bytes, bool reliable);
	void closeGuest(uint32_t guest);
	void dropGuest(uint32_t guest);
	// Closes every guest once what it was sent has arrived; lets every one
	// go at once.
	void closeGuests();
	void dropGuests();
	// The other machine becomes a guest (its number given; 0 when there is
	// none), leaving room for another; or the guest becomes the other
	// machine, when there is none (false otherwise).
	uint32_t demote();
	bool promote(uint32_t guest);
	size_t guestCount() const { return guests.size(); }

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
	void sendOn(_ENetPeer *to, uint8_t channel, const std::vector<uint8_t> &bytes, bool reliable);
	uint32_t guestOf(const _ENetPeer *of) const;

private:
	_ENetHost *host = nullptr;
	_ENetPeer *peer = nullptr;
	bool ready = false;
	size_t guestRoom = 0;
	std::map<uint32_t, _ENetPeer *> guests;
	uint32_t nextGuest = 1;
	// ENet's counters are 32-bit: they are moved here before they wrap.
	mutable uint64_t sentBytes = 0;
	mutable uint64_t sentPackets = 0;
};
