#include "AllocationCounter.h"

#include <cstdlib>
#include <malloc.h>
#include <new>

std::atomic<long> allocationCount{0};
std::atomic<long> allocatedBytes{0};
std::atomic<long> peakAllocatedBytes{0};

namespace {
	// Freed through a pointer, so that the compiler cannot pair a free with
	// a new it sees inlined at some call site and drop both.
	void (*volatile release)(void *) = std::free;

	// The block's own size, as the allocator counts it, both ways: what is
	// added at new is what comes off at delete.
	void held(void *memory, long sign)
	{
		const long size = sign * static_cast<long>(malloc_usable_size(memory));
		const long now = allocatedBytes.fetch_add(size, std::memory_order_relaxed) + size;
		long peak = peakAllocatedBytes.load(std::memory_order_relaxed);
		while(now > peak && !peakAllocatedBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed))
		{
		}
	}

	void freed(void *memory)
	{
		if(!memory)
			return;
		held(memory, -1);
		release(memory);
	}
}

long resetAllocationPeak()
{
	const long now = allocatedBytes.load(std::memory_order_relaxed);
	peakAllocatedBytes.store(now, std::memory_order_relaxed);
	return now;
}

void *operator new(std::size_t size)
{
	allocationCount.fetch_add(1, std::memory_order_relaxed);
	if(void *memory = std::malloc(size ? size : 1))
	{
		held(memory, 1);
		return memory;
	}
	throw std::bad_alloc();
}

void operator delete(void *memory) noexcept
{
	freed(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
	freed(memory);
}
