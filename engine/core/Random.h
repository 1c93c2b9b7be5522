#pragma once
// The one random generator behind every draw in the game. The generator is a fixed algorithm
// (PCG32) with fixed range reductions, so a seed gives the same draws on every platform and build.
// Tests seed it, or install a ScriptedRandom to dictate the next draws.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { Seed(seed); }
  virtual ~Random() = default;

  void Seed(uint64_t seed);
  /// Uniform integer in [min, maxExclusive); returns min when the range is empty.
  virtual int Range(int min, int maxExclusive);
  /// Uniform float in [min, max] (both ends included).
  virtual float Range(float min, float max);
  /// Uniform float in [0, 1].
  virtual float value();

 protected:
  uint32_t NextU32();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

/// Returns queued values first (an int queue for integer draws, a float queue for float draws);
/// once a queue is empty it draws from its seeded generator like Random. A queued int outside the
/// asked range is clamped into it.
class ScriptedRandom : public Random {
 public:
  using Random::Random;
  void QueueInt(int v) { ints_.push_back(v); }
  void QueueFloat(float v) { floats_.push_back(v); }
  size_t PendingInts() const { return ints_.size(); }

  int Range(int min, int maxExclusive) override;
  float Range(float min, float max) override;
  float value() override;

 private:
  std::deque<int> ints_;
  std::deque<float> floats_;
};

}  // namespace engine
