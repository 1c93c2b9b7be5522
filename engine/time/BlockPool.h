#pragma once
// Free lists of memory blocks by size for what is made and dropped all through play (routine frames,
// tweens): once play has warmed up they come from the lists, not from the heap. Each thread keeps
// its own lists, so a block is never shared between threads while it is free.

#include <cstddef>

namespace engine::blockpool {

/// A block of at least `size` bytes, aligned like operator new's.
void* Allocate(std::size_t size);
/// Gives back a block from Allocate; `size` is the size it was asked with.
void Free(void* block, std::size_t size) noexcept;

/// An allocator over the block lists, for small containers made with a tween or a routine.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT: converting, as allocators are
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  friend bool operator==(const Allocator&, const Allocator<U>&) noexcept {
    return true;
  }
};

}  // namespace engine::blockpool
