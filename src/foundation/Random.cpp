#include "foundation/Random.h"

#include <cstring>

Random::Random(uint32_t seed)
{
	// The bookkeeping must start zeroed, or initstate_r reads stale fields.
	std::memset(&data, 0, sizeof(data));
	std::memset(state, 0, sizeof(state));
	initstate_r(seed, reinterpret_cast<char *>(state), sizeof(state), &data);
}

int32_t Random::next()
{
	int32_t result = 0;
	random_r(&data, &result);
	return result;
}
