#pragma once
// Heap allocations made so far by this benchmark binary (operator new is counted in AllocBench.cpp).

#include <cstdint>

uint64_t CountedAllocations();
