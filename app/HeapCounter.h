#pragma once
// The game's C++ heap as operator new and delete see it. HeapCounter.cpp replaces the global
// operators of the candrel binary with counting wrappers over malloc and free.

#include <cstdint>

namespace candrel {

struct HeapFigures {
  uint64_t liveBytes = 0;    // allocated through operator new and not yet deleted
  uint64_t peakBytes = 0;    // the most that was ever live at once
  uint64_t allocations = 0;  // calls to operator new so far
};

/// The figures so far; sizes are the allocator's usable sizes, so small blocks count their rounding.
HeapFigures CountedHeap();

}  // namespace candrel
