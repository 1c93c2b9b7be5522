// Counting global operator new and delete for the candrel binary. Each block's size is asked of
// malloc (malloc_usable_size) rather than stored in a header, so aligned and plain blocks free the
// same way and free() never sees a shifted pointer. One relaxed atomic add per call keeps the live
// count; the peak is raised with a compare-exchange only when the live count passes it.

#include "app/HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// These need no code run to initialise them, so allocations made by other static constructors
// before main are counted correctly.
std::atomic<uint64_t> gLive{0};
std::atomic<uint64_t> gPeak{0};
std::atomic<uint64_t> gAllocations{0};

void Count(void* p) {
  // Release takes off this same usable size, so a block's share returns to exactly zero: 20 bytes
  // asked for and 24 given count as 24 both times.
  const uint64_t size = malloc_usable_size(p);
  // fetch_add returns the value before the addition, hence the second `+ size`.
  const uint64_t live = gLive.fetch_add(size, std::memory_order_relaxed) + size;
  uint64_t peak = gPeak.load(std::memory_order_relaxed);
  // A failed exchange reloads `peak`. With live 500 and peak 400, if another thread stores 600
  // first, the loop sees 600 and ends without lowering it.
  while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  gAllocations.fetch_add(1, std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
  // operator new must return a real pointer even for size 0, while malloc(0) may return null,
  // which would pass for exhausted memory here.
  void* p = std::malloc(size != 0 ? size : 1);
  if (p == nullptr) throw std::bad_alloc();
  Count(p);
  return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become (100 + 63) / 64 * 64 =
  // 128. Size 0 rounds to 0 and is raised to one full unit below.
  const std::size_t rounded = (size + a - 1) / a * a;
  void* p = std::aligned_alloc(a, rounded != 0 ? rounded : a);
  if (p == nullptr) throw std::bad_alloc();
  Count(p);
  return p;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  // The size has to be read before free, after which the block may no longer be asked about.
  gLive.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

namespace candrel {

HeapFigures CountedHeap() {
  // Three separate loads, not one snapshot: while other threads allocate, the figures can belong
  // to slightly different moments.
  HeapFigures f;
  f.liveBytes = gLive.load(std::memory_order_relaxed);
  f.peakBytes = gPeak.load(std::memory_order_relaxed);
  f.allocations = gAllocations.load(std::memory_order_relaxed);
  return f;
}

}  // namespace candrel

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // The nothrow forms report failure as null; an exception leaving a noexcept function would end
  // the program.
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
// The size given is the one requested and is ignored, because the live count holds usable sizes.
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  Release(p);
}
// The nothrow forms of delete are called when a constructor throws inside a `new (std::nothrow)`
// expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
  Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(p);
}
