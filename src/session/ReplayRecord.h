#pragma once

#include "match/MatchResult.h"
#include "match/Order.h"

#include <cstdint>

// One record of a replay after its head: an order given before a step, the
// state hash right after a step, or the end of the recording. Records apply
// in file order; step is the number of steps made when the record applies.
struct ReplayRecord {
	enum class Kind : uint8_t {
		Order,
		Hash,
		End
	};

	Kind kind = Kind::Order;
	int32_t step = 0;
	// For an order.
	Order order;
	// For a hash.
	uint64_t hash = 0;
	// For the end: how the match stood.
	MatchResult result = MatchResult::Running;
	// The line the reader found it on; 0 for a record not read from a file.
	int line = 0;
};
