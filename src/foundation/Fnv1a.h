#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An Fnv1a is a running FNV-1a hash of 64 bits (offset basis cbf29ce484222325,
// prime 100000001b3): small, fast and the same on every machine, which is all
// a replay needs to tell whether two matches stand the same and a data set
// is the one a match was recorded with.
class Fnv1a {
public:
	void addBytes(const void *data, size_t size);
	// Four bytes, lowest first, whatever the machine's byte order.
	void addInt32(int32_t value);
	// Eight bytes, lowest first.
	void addUint64(uint64_t value);

	uint64_t value() const { return hash; }
	// Sixteen lowercase hex digits, the way replays write a hash.
	static std::string hex(uint64_t value);

private:
	uint64_t hash = 0xcbf29ce484222325ull;
};
