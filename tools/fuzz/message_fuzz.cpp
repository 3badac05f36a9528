// Any bytes as one message from the other machine of a network match: the
// decoder never crashes or reads past the message, refuses with one short
// reason, gives only values in range, and what it takes it writes back byte
// for byte (a handshake of another version is read only as far as every
// version writes it alike).

#include "net/NetMessage.h"
#include "net/NetProtocol.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	NetMessage message;
	std::string problem;
	if(!NetMessage::decode(data, size, NetProtocol::messageLimit, message, problem))
	{
		if(problem.empty() || problem.size() > 300 || problem.find('\n') != std::string::npos)
			std::abort();
		return 0;
	}
	if(!problem.empty() && !message.isHandshake())
		std::abort();
	if(message.isHandshake() && message.version != NetProtocol::version)
		return 0;
	if(message.step < 0 || static_cast<uint8_t>(message.side) > 1 || static_cast<uint8_t>(message.order.side) > 1
		|| static_cast<uint8_t>(message.result) > 3)
		std::abort();
	if(message.kind == NetMessage::Kind::Order && !NetMessage::orderProblem(message.order).empty())
		std::abort();
	const std::vector<uint8_t> again = message.encode();
	if(again.size() != size || !std::equal(again.begin(), again.end(), data))
		std::abort();
	return 0;
}
