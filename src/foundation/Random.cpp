#include "foundation/Random.h"

#include <cstring>

namespace {
	// How far the front pointer runs ahead of the rear one in the generator
	// of 128 bytes of state that srand() uses.
	const int32_t separation = 3;
}

Random::Random(uint32_t seed)
{
	// The bookkeeping must start zeroed, or initstate_r reads stale fields.
	std::memset(&data, 0, sizeof(data));
	std::memset(buffer, 0, sizeof(buffer));
	initstate_r(seed, reinterpret_cast<char *>(buffer), sizeof(buffer), &data);
}

int32_t Random::next()
{
	int32_t result = 0;
	random_r(&data, &result);
	return result;
}

Random::State Random::state() const
{
	// The first word of the buffer is the library's note of the generator's
	// kind; the words the draws come from follow it.
	State saved;
	saved.rear = static_cast<int32_t>(data.rptr - data.state);
	for(int32_t k = 0; k < stateWords; ++k)
		saved.words[static_cast<size_t>(k)] = data.state[k];
	return saved;
}

void Random::restore(const State &saved)
{
	if(saved.rear < 0 || saved.rear >= stateWords)
		return;
	for(int32_t k = 0; k < stateWords; ++k)
		data.state[k] = saved.words[static_cast<size_t>(k)];
	data.rptr = data.state + saved.rear;
	data.fptr = data.state + (saved.rear + separation) % stateWords;
}
