#include "app/Interface.h"
#include "foundation/Log.h"

#include <cstdint>
#include <ctime>

int main(int, char **)
{
	Log::open("Velmor.log");
	Log::info("Main started");
	// The match draws every number from its own generator, seeded here.
	const uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
	Log::info("RNG seeded");

	Interface interface;
	if(!interface.init(seed))
		return 1;
	interface.run();
	return 0;
}
