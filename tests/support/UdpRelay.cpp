#include "support/UdpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <queue>
#include <random>
#include <stdexcept>
#include <vector>

namespace {
	using Clock = std::chrono::steady_clock;

	int loopbackSocket(uint16_t &port)
	{
		const int fd = socket(AF_INET, SOCK_DGRAM, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		address.sin_port = 0;
		socklen_t length = sizeof address;
		if(fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
			|| getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
			throw std::runtime_error("the relay cannot open a loopback port");
		port = ntohs(address.sin_port);
		return fd;
	}

	struct Parcel {
		Clock::time_point due;
		// Which way: toward the host (through the back socket) or the joiner.
		bool towardHost;
		std::vector<char> bytes;
		uint64_t order;
		bool operator>(const Parcel &other) const
		{
			return due != other.due ? due > other.due : order > other.order;
		}
	};
}

namespace test {
	UdpRelay::UdpRelay(uint16_t hostPort, const Faults &faults)
		: faults(faults), hostPort(hostPort)
	{
		uint16_t unused = 0;
		front = loopbackSocket(listenPort);
		back = loopbackSocket(unused);
		worker = std::thread([this] { run(); });
	}

	UdpRelay::~UdpRelay()
	{
		stopping = true;
		worker.join();
		close(front);
		close(back);
	}

	void UdpRelay::run()
	{
		std::mt19937 random(faults.seed);
		std::uniform_real_distribution<double> chance(0, 1);
		std::uniform_int_distribution<int> jitter(-faults.jitterMilliseconds, faults.jitterMilliseconds);
		std::priority_queue<Parcel, std::vector<Parcel>, std::greater<Parcel>> held;
		uint64_t count = 0;
		sockaddr_in joiner{};
		bool joinerKnown = false;
		sockaddr_in host{};
		host.sin_family = AF_INET;
		host.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		host.sin_port = htons(hostPort);

		while(!stopping)
		{
			// Waits for a packet, or until the next held one is due, or a
			// short while to look at the stop flag.
			int wait = 20;
			if(!held.empty())
			{
				const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(held.top().due - Clock::now());
				wait = std::max<int>(0, std::min<int>(wait, static_cast<int>(left.count())));
			}
			pollfd fds[2] = {{front, POLLIN, 0}, {back, POLLIN, 0}};
			poll(fds, 2, wait);
			for(int k = 0; k < 2; ++k)
			{
				if(!(fds[k].revents & POLLIN))
					continue;
				char buffer[65536];
				sockaddr_in from{};
				socklen_t length = sizeof from;
				const ssize_t size = recvfrom(fds[k].fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from),
					&length);
				if(size < 0)
					continue;
				++seen;
				if(k == 0)
				{
					joiner = from;
					joinerKnown = true;
				}
				if(severed || chance(random) < faults.loss)
				{
					++lost;
					continue;
				}
				const int copies = chance(random) < faults.duplicate ? 2 : 1;
				for(int c = 0; c < copies; ++c)
				{
					int delay = faults.delayMilliseconds + jitter(random);
					if(chance(random) < faults.reorder)
						delay += faults.delayMilliseconds + faults.jitterMilliseconds;
					Parcel parcel{Clock::now() + std::chrono::milliseconds(std::max(0, delay)), k == 0,
						std::vector<char>(buffer, buffer + size), count++};
					held.push(parcel);
				}
			}
			while(!held.empty() && held.top().due <= Clock::now())
			{
				const Parcel &parcel = held.top();
				if(!severed && (parcel.towardHost || joinerKnown))
				{
					const sockaddr_in &to = parcel.towardHost ? host : joiner;
					sendto(parcel.towardHost ? back : front, parcel.bytes.data(), parcel.bytes.size(), 0,
						reinterpret_cast<const sockaddr *>(&to), sizeof to);
				}
				held.pop();
			}
		}
	}
}
