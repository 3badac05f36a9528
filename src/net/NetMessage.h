#pragma once

#include "content/ChessSet.h"
#include "match/MatchResult.h"
#include "match/Order.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A NetMessage is one message between the two machines of a network match,
// as a plain value: what encode() writes and decode() reads back. Only the
// fields of its kind are written. Numbers go lowest byte first; every message
// starts with its kind:
//
//   Hello    joiner: version, data digest, the side it asks for
//            when it asks for one, then the token it was given
//            when it shows one                       15, 16, 23 or 24 bytes
//   Welcome  host: version, digest, seed, the joiner's side,
//            steps a second, the last step, the joiner's token
//            (0 when the host takes no player back) and the
//            seconds it waits for one who left                  38 bytes
//   Refuse   host: version, digest, what differs                 16 bytes
//   Order    step, kind, side, then the fields its kind carries, in
//            the order of the table of kinds (match/Order.h): a
//            type name (2 bytes of length and the name), a keep
//            byte, a clears byte, cells (16 bytes), a group byte:
//            23 bytes with cells, 9 and the name's for a type,
//            10 and the name's for a select_type, 8 for a group,
//            7 for a sale, 26 and the name's for a rally with
//            cells and 10 and the name's for one that clears
//   Done     all orders up to the step are given, among the
//            first N messages of the reliable channel             9 bytes
//   Hash     step, state hash                                    13 bytes
//   Pause    the match stands still after the step               5 bytes
//   Resume   the pause at the step is over                       5 bytes
//   End      the last step, its state hash, the result          14 bytes
//   Saved    host: a welcome to a match going on from a save:
//            the welcome's fields, then the save's text to the
//            end of the message                       38 bytes and the text
//
// The handshake messages put the mark "VLMR", the protocol version and
// the data digest first, in every version, so that a game of another version
// is told apart and answered.
//
// decode() takes nothing on trust: a size over the limit, an unknown kind, a
// length that is not the kind's, a number out of its range or a name that
// cannot be a type's is refused with the reason. What depends on the match
// (the step window, the side, the type names) is checked by whoever acts on
// the message.
struct NetMessage {
	enum class Kind : uint8_t {
		Hello = 1,
		Welcome,
		Refuse,
		Order,
		Done,
		Hash,
		Pause,
		Resume,
		End,
		Saved,
		Watch,
		Complete
	};
	// What a refusal says differs: bits of refusal.
	static constexpr uint8_t versionDiffers = 1;
	static constexpr uint8_t dataDiffers = 2;
	// A rejoin asked for the side that did not leave.
	static constexpr uint8_t sideDiffers = 4;
	// A watcher came when the match had as many as it takes.
	static constexpr uint8_t watchersFull = 8;
	// A player came to a match that has its players (under way or over).
	static constexpr uint8_t playersFull = 16;
	// A rejoin showed no token, or another than the one the player who
	// left was given: the joiner knows which.
	static constexpr uint8_t tokenDiffers = 32;
	// The match as it stands is too long to send.
	static constexpr uint8_t matchTooLong = 64;
	static constexpr uint8_t knownRefusals = 127;

	Kind kind = Kind::Done;
	// Hello, Welcome, Refuse: the sender's.
	uint16_t version = 0;
	uint64_t digest = 0;
	// Hello: whether the joiner asks for a side, the side.
	bool asksSide = false;
	// Welcome, Saved, and a Hello that asks for a side.
	uint32_t seed = 0;
	Side side = Side::Black;
	int32_t rate = 0;
	int32_t lastStep = 0;
	// Hello: the token the joiner was given at its first join, 0 for
	// none. Welcome, Saved: the token the joiner shows to take its seat
	// back, 0 when the host takes no player back, and how many seconds it
	// waits for one.
	uint64_t token = 0;
	int32_t rejoinSeconds = 0;
	// Refuse.
	uint8_t refusal = 0;
	// Order, Done, Hash, Pause, Resume, End, Complete.
	int32_t step = 0;
	// Order.
	::Order order;
	// Done: messages sent on the reliable channel before it.
	uint32_t sent = 0;
	// Hash, End.
	uint64_t hash = 0;
	// End.
	MatchResult result = MatchResult::Running;
	// Saved: the save's text, as a file would hold it.
	std::string save;

	static NetMessage hello(uint64_t digest);
	// A player that plays one side only, and would rather not join than
	// play the other: a host waiting for a player to rejoin takes it only
	// for the side that left.
	static NetMessage helloFor(uint64_t digest, Side side);
	static NetMessage welcome(uint64_t digest, uint32_t seed, Side joinerSide, int32_t rate, int32_t lastStep);
	// The same with the joiner's token and the host's wait for a rejoin.
	static NetMessage welcome(uint64_t digest, uint32_t seed, Side joinerSide, int32_t rate, int32_t lastStep,
		uint64_t token, int32_t rejoinSeconds);
	static NetMessage refuse(uint64_t digest, uint8_t refusal);
	static NetMessage saved(uint64_t digest, uint32_t seed, Side joinerSide, int32_t rate, int32_t lastStep,
		const std::string &save);
	// A watcher's hello: it follows the match and gives no orders.
	static NetMessage watch(uint64_t digest);
	static NetMessage complete(int32_t step);
	static NetMessage ofOrder(const ::Order &order, int32_t step);
	static NetMessage done(int32_t step, uint32_t sent);
	static NetMessage ofHash(int32_t step, uint64_t hash);
	static NetMessage pause(int32_t step);
	static NetMessage resume(int32_t step);
	static NetMessage end(int32_t step, uint64_t hash, MatchResult result);

	std::vector<uint8_t> encode() const;
	// Reads one message of at most limit bytes. False, with the reason in
	// problem, for anything this version does not write; a handshake message
	// of another version gives its kind, version and digest alone.
	static bool decode(const uint8_t *data, size_t size, size_t limit, NetMessage &message, std::string &problem);
	// Why an order cannot travel: its numbers out of range, or a name that is
	// no word. Empty when it can.
	static std::string orderProblem(const ::Order &order);
	// The message limit for a data set whose longest type name is that long,
	// and for the chess set's own longest: an order names a type at most as
	// long.
	static size_t limitFor(size_t longestTypeName);
	static size_t limitFor(const ChessSet &chessSet);
	// The longest save's text a saved match message can carry.
	static size_t longestSave();
	static const char *kindName(Kind kind);
	// "a hello message", "an order message".
	static std::string described(Kind kind);
	bool isHandshake() const
	{
		return kind == Kind::Hello || kind == Kind::Welcome || kind == Kind::Refuse || kind == Kind::Saved
			|| kind == Kind::Watch;
	}
};
