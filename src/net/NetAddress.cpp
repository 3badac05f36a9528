/*
 * Splits a command line's host and port text at its last colon and checks the port's range.
 */
#include "net/NetAddress.h"

#include "foundation/DecimalNumber.h"

bool NetAddress::parse(const std::string &flag, const std::string &text, bool joining, std::string &error)
{
	const size_t colon = text.rfind(':');
	std::string portText = text;
	if(joining || colon != std::string::npos)
	{
		// The host is stored before the port is checked, so a false return can leave host changed
		// while port keeps its old value.
		host = colon == std::string::npos ? text : text.substr(0, colon);
		portText = colon == std::string::npos ? "" : text.substr(colon + 1);
		if(host.empty())
		{
			error = flag + " needs " + (joining ? "a host" : "an address before the colon") + ", not \"" + text + "\"";
			return false;
		}
	}
	uint64_t number = port;
	if(!portText.empty() || colon != std::string::npos)
		if(!parseDecimal(portText, 65535, number) || (joining && number == 0))
		{
			error = flag + " takes a port from " + (joining ? "1" : "0") + " to 65535, not \"" + portText + "\"";
			return false;
		}
	port = static_cast<uint16_t>(number);
	return true;
}
