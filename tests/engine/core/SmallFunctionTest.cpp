/*
 * Checks that SmallFunction stores, copies, moves, replaces and clears callables of different
 * sizes without leaking or destroying a capture twice. Tracked adds to a shared counter when
 * constructed and subtracts when destroyed, so the counter shows how many captures exist after
 * each step. The other tests cover empty sources and state held between calls.
 */
#include "engine/core/SmallFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace {

// Counts the live copies of a capture so that every construction is matched by one destruction.
struct Tracked {
  explicit Tracked(int* live) : live(live) { ++*live; }
  Tracked(const Tracked& o) : live(o.live), value(o.value) { ++*live; }
  // A move also adds one, because the moved-from object still runs its own destructor later.
  Tracked(Tracked&& o) noexcept : live(o.live), value(o.value) { ++*live; }
  ~Tracked() { --*live; }
  int* live;
  int value = 7;
};

TEST(SmallFunction, KeepsCapturesOfAnySizeAndDestroysEachCopyOnce) {
  int live = 0;
  {
    Tracked small(&live);
    std::array<char, 200> padding{};
    padding[199] = 5;
    engine::SmallFunction<int(int)> inPlace = [small](int x) { return x + small.value; };
    engine::SmallFunction<int(int)> onHeap = [small, padding](int x) {
      return x + small.value + padding[199];
    };
    // The local object and one capture in each function; the temporary lambdas are already gone.
    EXPECT_EQ(live, 3);
    EXPECT_EQ(inPlace(1), 8);
    EXPECT_EQ(onHeap(1), 13);

    engine::SmallFunction<int(int)> copy = inPlace;
    engine::SmallFunction<int(int)> heapCopy = onHeap;
    EXPECT_EQ(live, 5);
    engine::SmallFunction<int(int)> moved = std::move(copy);
    engine::SmallFunction<int(int)> heapMoved = std::move(heapCopy);
    EXPECT_FALSE(copy);      // NOLINT(bugprone-use-after-move): a moved-from function is empty
    EXPECT_FALSE(heapCopy);  // NOLINT(bugprone-use-after-move)
    // Moving hands captures over without leaving extra ones behind in the emptied functions.
    EXPECT_EQ(live, 5);
    EXPECT_EQ(moved(2), 9);
    EXPECT_EQ(heapMoved(2), 14);

    moved = onHeap;  // replaces an in-place capture by a heap one
    // One capture is destroyed and one is created, so the count stays at five.
    EXPECT_EQ(live, 5);
    EXPECT_EQ(moved(0), 12);
    inPlace = nullptr;
    EXPECT_EQ(live, 4);
    EXPECT_TRUE(inPlace == nullptr);
  }
  EXPECT_EQ(live, 0);
}

TEST(SmallFunction, EmptySourcesMakeAnEmptyFunctionThatThrowsLikeStdFunction) {
  std::function<void()> none;
  void (*noPointer)() = nullptr;
  engine::SmallFunction<void()> fromStd = none;
  engine::SmallFunction<void()> fromPointer = noPointer;
  engine::SmallFunction<void()> fromDefault;
  for (const auto* f : {&fromStd, &fromPointer, &fromDefault}) {
    EXPECT_FALSE(*f);
    EXPECT_THROW((*f)(), std::bad_function_call);
  }
  int calls = 0;
  engine::SmallFunction<void()> fromFull = std::function<void()>([&calls] { ++calls; });
  fromFull();
  EXPECT_EQ(calls, 1);
}

TEST(SmallFunction, AMutableCaptureKeepsItsStateAcrossCalls) {
  engine::SmallFunction<int()> counter = [n = std::make_shared<int>(0), calls = 0]() mutable {
    // The first call gives 1 + 10 * 1 = 11 and the second 2 + 10 * 2 = 22, so both captures must
    // persist.
    return ++calls + 10 * ++*n;
  };
  EXPECT_EQ(counter(), 11);
  EXPECT_EQ(counter(), 22);
}

}  // namespace
