#pragma once
// Heap allocations made so far by this benchmark binary, counted by the game's own counting
// operator new (app/HeapCounter.cpp, linked into the bench binary as into the game).

#include <cstdint>

#include "app/HeapCounter.h"

inline uint64_t CountedAllocations() {
  return candrel::CountedHeap().allocations;
}
