// Any bytes as the messages of the other machine of a network match: each
// part of the input is one packet, on the channel its first byte names. The
// lockstep of a White player takes every decoded message or says why not,
// as the match goes on between them, and stops at the first it refuses, as
// the game does; the match never makes a step the other machine has not
// declared complete. (fuzz_message fuzzes the decoder alone, much faster: a
// match is dear to build under the sanitizers.)

#include "FuzzFolder.h"

#include "match/Match.h"
#include "net/Lockstep.h"
#include "net/NetMessage.h"
#include "net/NetProtocol.h"
#include "session/MatchSession.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	for(const char *name : {"pieces", "pawn", "knight", "bishop", "rook", "queen", "king"})
		FuzzFolder::copyShipped(std::string("Resources/Pieces/") + name);
	for(const char *name : {"behaviours", "hunter", "soldier", "cautious", "charge", "phalanx"})
		FuzzFolder::copyShipped(std::string("Resources/AI/") + name);
	// A match found out of sync writes its pieces in the working folder.
	if(chdir(FuzzFolder::path().c_str()) != 0)
		std::abort();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	// Packets: a channel byte, a length byte, that many bytes. All are
	// decoded first, up to the first that is refused.
	std::vector<std::pair<uint8_t, NetMessage>> messages;
	std::string problem;
	size_t at = 0;
	while(at + 2 <= size)
	{
		const uint8_t channel = data[at] & 1;
		const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
		const uint8_t *packet = data + at + 2;
		at += 2 + length;
		NetMessage message;
		if(!NetMessage::decode(packet, length, NetProtocol::messageLimit, message, problem))
			break;
		messages.emplace_back(channel, message);
	}
	if(messages.empty())
		return 0;

	// Then the lockstep of a White player hears them, as the match goes on
	// as far as they let it: at one step a second, whose window of 68 steps
	// holds a hash and the last step, 70.
	std::unique_ptr<Match> match = Match::load(1, problem, FuzzFolder::path() + "/Resources");
	if(!match)
		std::abort();
	MatchSession session(std::move(match));
	Lockstep lockstep(session, Side::White, 1, 70);
	for(const auto &[channel, message] : messages)
	{
		if(message.isHandshake() || (message.kind == NetMessage::Kind::Done) != (channel == 1))
			break;
		problem = lockstep.receive(message);
		if(!problem.empty())
			break;
		while(session.running() && !session.held())
			session.advance();
		if(session.match().steps() > lockstep.peerComplete())
			std::abort();
	}
	return 0;
}
