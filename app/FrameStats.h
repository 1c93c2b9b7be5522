#pragma once
// CPU time the main thread spends on each frame, split into the engine's tick and the draw, kept as
// histograms so that a run of any length costs the same fixed memory and no heap.

#include <array>
#include <cstdint>
#include <string>

namespace candrel {

/// Percentiles of per-frame costs in log-linear buckets: exact below 128 ns, then 64 buckets per
/// doubling, so a reported figure is within 1.6 % of the true one.
class CostHistogram {
 public:
  void Add(uint64_t nanoseconds);
  /// The cost that `fraction` (0..1] of the samples do not exceed, in nanoseconds; 0 with no samples.
  uint64_t Percentile(double fraction) const;
  uint64_t Count() const { return count_; }
  uint64_t Max() const { return max_; }

 private:
  static constexpr int kExact = 128;
  static constexpr int kPerDoubling = 64;
  static constexpr int kBuckets = kExact + 57 * kPerDoubling;  // covers all of uint64_t
  static int Bucket(uint64_t ns);
  static uint64_t Middle(int bucket);

  std::array<uint64_t, kBuckets> buckets_{};
  uint64_t count_ = 0;
  uint64_t max_ = 0;
};

class FrameStats {
 public:
  enum Part { kTick, kDraw };

  /// Disabled stats measure nothing and cost one branch per call. The run's CPU totals start here.
  explicit FrameStats(bool enabled);

  /// Brackets work of `part` in the current frame; a frame may tick several times.
  void Begin(Part part);
  void End(Part part);
  /// Closes the current frame and records its costs.
  void EndFrame();

  bool enabled() const { return enabled_; }
  const CostHistogram& total() const { return total_; }
  const CostHistogram& tick() const { return tick_; }
  const CostHistogram& draw() const { return draw_; }

  /// One line: the frame count, the percentiles of the frames' costs, naming what is measured, and
  /// the CPU time of the main thread and of all threads since construction (a software GL driver
  /// rasterises on threads of its own, which the frames' figures do not see).
  std::string Report() const;

 private:
  bool enabled_;
  uint64_t threadAtStart_ = 0, processAtStart_ = 0;
  uint64_t started_ = 0;
  std::array<uint64_t, 2> spent_{};  // this frame's nanoseconds per part
  CostHistogram total_, tick_, draw_;
};

}  // namespace candrel
