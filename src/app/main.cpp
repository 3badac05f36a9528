#include "app/Interface.h"
#include "app/Log.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

int main(int, char **)
{
	Log::open("Velmor.log");
	Log::info("Main started");
	std::srand(static_cast<uint32_t>(std::time(nullptr)));
	Log::info("RNG seeded");

	Interface interface;
	if(!interface.init())
		return 1;
	interface.run();
	return 0;
}
