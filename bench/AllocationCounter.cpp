#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

std::atomic<long> allocationCount{0};

namespace {
	// Freed through a pointer, so that the compiler cannot pair a free with
	// a new it sees inlined at some call site and drop both.
	void (*volatile release)(void *) = std::free;
}

void *operator new(std::size_t size)
{
	allocationCount.fetch_add(1, std::memory_order_relaxed);
	if(void *memory = std::malloc(size ? size : 1))
		return memory;
	throw std::bad_alloc();
}

void operator delete(void *memory) noexcept
{
	release(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
	release(memory);
}
