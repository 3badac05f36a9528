#include "support/UdpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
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

	// A joiner's address as a key: its host order address and port.
	uint64_t addressKey(const sockaddr_in &address)
	{
		return uint64_t(address.sin_addr.s_addr) << 16 | address.sin_port;
	}

	struct Parcel {
		Clock::time_point due;
		// Which way: toward the host (through the joiner's back socket) or
		// toward the joiner.
		bool towardHost;
		// The joiner's link it travels on.
		uint64_t link;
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
		front = loopbackSocket(listenPort);
		worker = std::thread([this] { run(); });
	}

	UdpRelay::~UdpRelay()
	{
		stopping = true;
		worker.join();
		close(front);
	}

	void UdpRelay::run()
	{
		std::mt19937 random(faults.seed);
		std::uniform_real_distribution<double> chance(0, 1);
		std::uniform_int_distribution<int> jitter(-faults.jitterMilliseconds, faults.jitterMilliseconds);
		std::priority_queue<Parcel, std::vector<Parcel>, std::greater<Parcel>> held;
		uint64_t count = 0;
		// Each joiner's own socket toward the host, as each machine on a real
		// network has its own address: what the host says to a player that
		// left goes to that player's link and is lost there, never to the
		// player who joins after it.
		struct Link {
			sockaddr_in joiner;
			int back;
		};
		std::map<uint64_t, Link> links;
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
			std::vector<pollfd> fds{{front, POLLIN, 0}};
			std::vector<uint64_t> fdLinks{0};
			for(const auto &link : links)
			{
				fds.push_back({link.second.back, POLLIN, 0});
				fdLinks.push_back(link.first);
			}
			poll(fds.data(), fds.size(), wait);
			for(size_t k = 0; k < fds.size(); ++k)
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
				uint64_t link = fdLinks[k];
				if(k == 0)
				{
					link = addressKey(from);
					if(!links.count(link))
					{
						uint16_t unused = 0;
						links[link] = Link{from, loopbackSocket(unused)};
					}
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
					Parcel parcel{Clock::now() + std::chrono::milliseconds(std::max(0, delay)), k == 0, link,
						std::vector<char>(buffer, buffer + size), count++};
					held.push(parcel);
				}
			}
			while(!held.empty() && held.top().due <= Clock::now())
			{
				const Parcel &parcel = held.top();
				const Link &link = links.at(parcel.link);
				if(!severed)
				{
					const sockaddr_in &to = parcel.towardHost ? host : link.joiner;
					sendto(parcel.towardHost ? link.back : front, parcel.bytes.data(), parcel.bytes.size(), 0,
						reinterpret_cast<const sockaddr *>(&to), sizeof to);
				}
				held.pop();
			}
		}
		for(const auto &link : links)
			close(link.second.back);
	}
}
