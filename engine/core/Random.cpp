/*
 * Draws 32-bit numbers from a 64-bit state and reduces them to integer or float ranges. Random's
 * draws all go through NextU32, while ScriptedRandom's overrides take a queued value first and use
 * the base draw once the queue is empty. Both float draws share one queue.
 */
#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

void Random::Seed(uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

uint32_t Random::NextU32() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  // When rot is 0 the mask turns a shift by 32, which is undefined, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened before subtracting, since INT_MAX minus INT_MIN would overflow an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Rejection sampling keeps the draw exactly uniform.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  // A span of 10 gives a limit of 4294967290, so the top 6 values are redrawn.
  uint64_t r;
  do {
    r = NextU32();
  } while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
  return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  return min + (max - min) * value();
}

int ScriptedRandom::Range(int min, int maxExclusive) {
  if (ints_.empty()) return Random::Range(min, maxExclusive);
  const int v = ints_.front();
  ints_.pop_front();
  // The queued value is used up even when the range is empty.
  if (maxExclusive <= min) return min;
  return std::clamp(v, min, maxExclusive - 1);
}

float ScriptedRandom::Range(float min, float max) {
  if (floats_.empty()) return Random::Range(min, max);
  const float v = floats_.front();
  floats_.pop_front();
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

float ScriptedRandom::value() {
  if (floats_.empty()) return Random::value();
  const float v = floats_.front();
  floats_.pop_front();
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace engine
