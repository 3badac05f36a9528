#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// A UdpRelay stands between the two machines of a network match on loopback
// and does to their packets what a poor link does: holds each for a delay
// with some jitter either way (which also reorders them), loses some, sends
// some twice, holds some back longer still. The joiner connects to the
// relay's port, and the relay forwards to the host and back, each joiner
// through a socket of its own, so that the host sees every joiner at an
// address of its own as it would on a real network. The faults are
// drawn from a seeded generator; when each packet goes is real time, since
// that is what the network code under test reads.
namespace test {
	class UdpRelay {
	public:
		struct Faults {
			int32_t delayMilliseconds = 0;
			// Each packet's delay varies by up to this much either way.
			int32_t jitterMilliseconds = 0;
			// Chances per packet, 0 to 1.
			double loss = 0;
			double duplicate = 0;
			// A packet held back by a whole delay more, behind later ones.
			double reorder = 0;
			uint32_t seed = 1;
		};

		// Listens on a port of 127.0.0.1 the system picks and forwards to
		// the host's port there.
		UdpRelay(uint16_t hostPort, const Faults &faults);
		~UdpRelay();
		UdpRelay(const UdpRelay &) = delete;
		UdpRelay &operator=(const UdpRelay &) = delete;

		uint16_t port() const { return listenPort; }
		// From now on nothing goes through, either way: the link is lost.
		void cut() { severed = true; }
		// Packets that came in, and those dropped.
		uint64_t packets() const { return seen; }
		uint64_t dropped() const { return lost; }

	private:
		void run();

	private:
		Faults faults;
		int front = -1;
		uint16_t listenPort = 0;
		uint16_t hostPort;
		std::atomic<bool> stopping{false};
		std::atomic<bool> severed{false};
		std::atomic<uint64_t> seen{0};
		std::atomic<uint64_t> lost{0};
		std::thread worker;
	};
}
