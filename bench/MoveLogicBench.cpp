// The logic of one move on the real board (find a group, clear it, set up gravity and refill, check
// the energy) without the frames of falling, beside the floor: the same steps on a bare 7 × 7 array of
// colours. BM_OneMoveLogic reports board logic / floor, both timed in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/BoardMoves.h"
#include "support/BoardWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

// The floor: colours 0..4 in a plain array, row 0 on top; -1 is a cleared cell.
class BareBoard {
 public:
  static constexpr int kSide = 7, kCells = kSide * kSide, kColours = 5;

  explicit BareBoard(uint32_t seed) : state_(seed != 0 ? seed : 1) {
    for (int& c : cells_) c = Colour();
  }

  /// One move: random cells until one starts a group of two or more, flood fill, clear, compact the
  /// columns downwards, refill the top with random colours. Returns the group's size.
  int Move() {
    int group[kCells];
    int n = 0;
    for (int tries = 0; n < 2; ++tries) {
      if (tries == 4 * kCells) {  // no group turned up: deal a new board
        for (int& c : cells_) c = Colour();
        tries = 0;
      }
      n = Fill(static_cast<int>(Next() % kCells), group);
    }
    for (int i = 0; i < n; ++i) cells_[group[i]] = -1;
    for (int x = 0; x < kSide; ++x) {
      int write = kSide - 1;
      for (int y = kSide - 1; y >= 0; --y)
        if (const int c = cells_[x + y * kSide]; c >= 0) cells_[x + write-- * kSide] = c;
      for (; write >= 0; --write) cells_[x + write * kSide] = Colour();
    }
    return n;
  }

  const int* cells() const { return cells_; }

 private:
  int Fill(int start, int* out) {
    bool seen[kCells] = {};
    const int colour = cells_[start];
    int n = 0;
    out[n++] = start;
    seen[start] = true;
    for (int head = 0; head < n; ++head) {
      const int i = out[head], x = i % kSide, y = i / kSide;
      const int next[4] = {y > 0 ? i - kSide : -1, y < kSide - 1 ? i + kSide : -1, x > 0 ? i - 1 : -1,
                           x < kSide - 1 ? i + 1 : -1};
      for (const int j : next)
        if (j >= 0 && !seen[j] && cells_[j] == colour) {
          seen[j] = true;
          out[n++] = j;
        }
    }
    return n;
  }
  uint32_t Next() {  // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int Colour() { return static_cast<int>(Next() % kColours); }

  int cells_[kCells];
  uint32_t state_;
};

double FloorSecondsPerMove(int64_t moves) {
  BareBoard board(12345);
  int sum = 0;
  const auto start = Clock::now();
  for (int64_t i = 0; i < moves; ++i) sum += board.Move();
  const std::chrono::duration<double> took = Clock::now() - start;
  benchmark::DoNotOptimize(sum);
  return took.count() / static_cast<double>(moves);
}

void BM_BareArrayMove(benchmark::State& state) {
  BareBoard board(12345);
  for (auto _ : state) {
    benchmark::DoNotOptimize(board.Move());
    benchmark::DoNotOptimize(board.cells());
  }
}
BENCHMARK(BM_BareArrayMove)->Unit(benchmark::kNanosecond);

// A cell that starts a group too small to earn a booster, or -1.
int FindPlainGroup(candrel::GameScene& scene, std::vector<engine::Node*>& group) {
  for (int idx = 0; idx < 49; ++idx) {
    group.clear();
    scene.GetMatches(scene.tileEntities[idx], group);
    if (group.size() >= 2 && scene.CheckBooster(static_cast<int>(group.size())) < 0) return idx;
  }
  return -1;
}

// Untimed: plays moves through the frames (booster groups, boosters, a reshuffle) until a plain group
// is on the board; its first cell, or -1.
int MakePlainGroup(testsupport::BoardWorld& w, std::vector<engine::Node*>& group) {
  candrel::GameScene& scene = w.scene();
  for (int tries = 0; tries < 49; ++tries) {
    if (const int idx = FindPlainGroup(scene, group); idx >= 0) return idx;
    int cell = -1;
    for (int idx = 0; idx < 49 && cell < 0; ++idx) {
      std::vector<engine::Node*> any;
      scene.GetMatches(scene.tileEntities[idx], any);
      if (any.size() >= 2 || (candrel::GameScene::IsBoosterBlock(scene.tileEntities[idx]) &&
                              !candrel::GameScene::IsRedBag(scene.tileEntities[idx])))
        cell = idx;
    }
    if (cell >= 0) {
      w.Tap(cell);
      w.RunFor(3.0);
    } else {
      w.engine().routines().Start(&scene, scene.RegenerateLevel());
      w.RunFor(2.1);
    }
    scene.accTime = 0;
  }
  return FindPlainGroup(scene, group);
}

// The timed move starts from the tapped cell, as a player's tap does: its flood fill is the move's own
// (the floor's random picks stand for the player's choice and cost it about one and a half fills).
void BM_OneMoveLogic(benchmark::State& state) {
  testsupport::BoardWorld w;
  benchsupport::NoOffersAfterMoves();
  w.RunFor(2.0);
  candrel::GameScene& scene = w.scene();
  std::vector<engine::Node*> group;
  group.reserve(49);
  double logicSeconds = 0;
  int64_t moves = 0;
  for (auto _ : state) {
    const int idx = MakePlainGroup(w, group);
    if (idx < 0) {
      state.SkipWithError("no plain group on the board after a reshuffle");
      break;
    }
    const auto start = Clock::now();
    scene.DestroyBlock(scene.tileEntities[idx]);
    scene.ApplyGravity();
    candrel::EnergyMgr::Instance().Check(scene);
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    logicSeconds += took.count();
    ++moves;
    // The move's own routine would apply gravity again: it is done by hand above.
    w.engine().routines().StopAll(&scene);
    w.RunFor(1.0);
    scene.accTime = 0;
  }
  if (moves == 0) return;
  const double floor = FloorSecondsPerMove(std::max<int64_t>(moves * 100, 100000));
  state.counters["floor_ns"] = floor * 1e9;
  state.counters["logic_over_floor"] = logicSeconds / static_cast<double>(moves) / floor;
}
BENCHMARK(BM_OneMoveLogic)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
