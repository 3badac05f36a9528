#pragma once

#include "match/PlayingTime.h"

#include <cstddef>
#include <cstdint>

// The facts both machines of a network match must agree on, in one place.
namespace NetProtocol {
	// Raised whenever a message changes: two games of different versions
	// refuse each other at the handshake, which every version keeps readable.
	// 2: control groups and rallies travel as orders; the hello and the
	// welcome carry the player's rejoin token, the welcome the host's wait
	// for a rejoin.
	constexpr uint16_t version = 2;
	// What the first four bytes after the kind of every handshake message
	// hold, so that a stray packet is not taken for a player.
	constexpr char mark[4] = {'V', 'L', 'M', 'R'};
	constexpr uint16_t defaultPort = 36920;
	// Watchers a host takes beside its player; the next is refused.
	constexpr size_t watcherLimit = 8;

	// ENet channels: the orders and everything else that must arrive, in
	// order; and the declarations of which steps are complete, which only
	// the newest matters of, so that a lost one never holds up the others.
	constexpr uint8_t reliableChannel = 0;
	constexpr uint8_t declarationChannel = 1;
	constexpr size_t channelCount = 2;

	// A message longer than this is refused unread: 1,024 bytes, or 64 more
	// than the data set's longest type name (an order's name is all that
	// grows).
	constexpr size_t messageLimit = 1024;
	constexpr size_t messageMargin = 64;
	// What the network layer lets ENet gather of one packet before our own
	// limit reads it; anything longer is dropped by ENet unseen.
	constexpr size_t packetLimit = 65536;
	// The longest saved match a host may send a player who joins it: a board
	// full of pieces and a long match's orders take a few megabytes. Only a
	// joiner takes a packet this long, and only in its handshake.
	constexpr size_t savedMatchLimit = 16u << 20;

	// The steps a second of a match between people.
	constexpr int32_t playingRate = PlayingTime::stepsPerSecond;
	// The fastest a match may be asked to run (100 times the playing rate).
	constexpr int32_t fastestRate = 6000;
	// The machines compare their state hashes every that many steps.
	constexpr int32_t hashInterval = 60;
	// No side gives more orders than this for one step.
	constexpr int32_t ordersPerStep = 32;
	// An order goes at most a second of playing time ahead of its step.
	constexpr int64_t longestDelayMicroseconds = 1000000;
	// The complete steps are declared at most this often, and repeated this
	// often when nothing changes, so that a silent peer is one that is gone.
	constexpr int64_t declarationMicroseconds = 33333;
	constexpr int64_t heartbeatMicroseconds = 250000;
	// A peer not heard for this long has left: reported within five seconds
	// of its last word.
	constexpr int64_t silenceMicroseconds = 4000000;
	constexpr uint32_t silenceMilliseconds = 4000;
	// A player that connects has this long to say who it is, and a host
	// this long to answer.
	constexpr int64_t handshakeMicroseconds = 5000000;
	// How long a joiner waits for a host to answer at all.
	constexpr uint32_t connectMilliseconds = 5000;
	// How long the game's host waits, paused, for a player who left to join
	// again, unless told otherwise; and the longest it may be told: a day.
	constexpr int32_t rejoinSeconds = 120;
	constexpr int32_t longestRejoinSeconds = 86400;

	// A rectangle of cells in an order lies within this many cells of the
	// board's corner, with a width and a height from 0 to twice that: no
	// screen or commander gives one beyond.
	constexpr int32_t cellReach = 100000;
}
