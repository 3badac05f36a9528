/*
 * Folds bytes one at a time into a running hash; the integer forms feed theirs through addBytes,
 * so the order of calls matters.
 */
#include "foundation/Fnv1a.h"

void Fnv1a::addBytes(const void *data, size_t size)
{
	const unsigned char *bytes = static_cast<const unsigned char *>(data);
	for(size_t i = 0; i < size; ++i)
	{
		// Xor before multiply is what makes this FNV-1a rather than FNV-1.
		hash ^= bytes[i];
		hash *= 0x100000001b3ull;
	}
}

void Fnv1a::addInt32(int32_t value)
{
	const uint32_t bits = static_cast<uint32_t>(value);
	const unsigned char bytes[4] = {
		static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
		static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
	addBytes(bytes, sizeof(bytes));
}

void Fnv1a::addUint64(uint64_t value)
{
	unsigned char bytes[8];
	for(int i = 0; i < 8; ++i)
		bytes[i] = static_cast<unsigned char>(value >> (8 * i));
	addBytes(bytes, sizeof(bytes));
}

std::string Fnv1a::hex(uint64_t value)
{
	static const char digits[] = "0123456789abcdef";
	std::string text(16, '0');
	// Filled from the end, keeping leading zeros: 255 gives fourteen zeros, then ff.
	for(int i = 15; i >= 0; --i, value >>= 4)
		text[static_cast<size_t>(i)] = digits[value & 0xf];
	return text;
}
