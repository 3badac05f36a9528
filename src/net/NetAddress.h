#pragma once

#include "net/NetProtocol.h"

#include <cstdint>
#include <string>

// Where a network match is hosted or joined, as a command line gives it:
// "PORT" or "ADDRESS:PORT" to host on (every address of the machine, or that
// one), "HOST" or "HOST:PORT" to join. The game and velmor-sim read it alike.
struct NetAddress {
	// Empty when hosting on every address.
	std::string host;
	uint16_t port = NetProtocol::defaultPort;

	// Reads the text given to the flag (--host or --join): a port from 0
	// (one the system picks) when hosting, from 1 when joining. False with
	// the reason when it is none.
	bool parse(const std::string &flag, const std::string &text, bool joining, std::string &error);
	// "HOST:PORT", for the messages.
	std::string text() const { return host + ":" + std::to_string(port); }
};
