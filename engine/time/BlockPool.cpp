// Sizes are rounded up to 16 bytes; each rounded size up to kLargest has a list, larger blocks go to
// the heap directly. Lists only grow (to the most blocks of a size alive at once) and are emptied
// when their thread ends. Under AddressSanitizer a free block is poisoned, so using a routine frame
// or a tween after it was freed is still caught although its memory stays with us.

#include "engine/time/BlockPool.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CANDREL_BLOCKPOOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CANDREL_BLOCKPOOL_ASAN 1
#endif
#endif

#ifdef CANDREL_BLOCKPOOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine::blockpool {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeBlock {
  FreeBlock* next;
};

std::size_t ClassOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / kGrain;
}

void Poison(void* block, std::size_t bytes) {
#ifdef CANDREL_BLOCKPOOL_ASAN
  ASAN_POISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}

void Unpoison(void* block, std::size_t bytes) {
#ifdef CANDREL_BLOCKPOOL_ASAN
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}

// Set once the thread's lists are gone: blocks freed later (by statics destroyed at exit) go to the heap.
thread_local bool tListsGone = false;

struct Lists {
  std::array<FreeBlock*, kClasses> heads{};
  Lists() = default;
  Lists(const Lists&) = delete;
  Lists& operator=(const Lists&) = delete;
  ~Lists() {
    tListsGone = true;
    for (std::size_t c = 0; c < kClasses; ++c) {
      const std::size_t bytes = (c + 1) * kGrain;
      while (FreeBlock* b = heads[c]) {
        Unpoison(b, bytes);
        heads[c] = b->next;
        ::operator delete(b, bytes);
      }
    }
  }
};

Lists& Mine() {
  thread_local Lists lists;
  return lists;
}

}  // namespace

void* Allocate(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  const std::size_t bytes = (c + 1) * kGrain;
  if (tListsGone) return ::operator new(bytes);
  Lists& lists = Mine();
  if (FreeBlock* b = lists.heads[c]) {
    Unpoison(b, bytes);
    lists.heads[c] = b->next;
    return b;
  }
  return ::operator new(bytes);
}

void Free(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (size > kLargest) {
    ::operator delete(block, size);
    return;
  }
  const std::size_t c = ClassOf(size);
  if (tListsGone) {
    ::operator delete(block, (c + 1) * kGrain);
    return;
  }
  Lists& lists = Mine();
  auto* b = static_cast<FreeBlock*>(block);
  b->next = lists.heads[c];
  lists.heads[c] = b;
  Poison(b, (c + 1) * kGrain);
}

}  // namespace engine::blockpool
