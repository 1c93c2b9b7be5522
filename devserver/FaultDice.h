#pragma once
// Random faults for soak runs: each answer of a game call is spoiled, with a set chance, by a fault
// drawn evenly from every kind (an HTTP 500, an error code the client must cope with, plain JSON, a
// truncated body, a delay, a dropped connection). The draws follow one seeded generator, so a run
// with the same requests in the same order meets the same faults. Not thread-safe: the server draws
// under its own lock.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>

#include "devserver/Fault.h"

namespace candrel::devserver {

struct RandomFaultSettings {
  double rate = 0;  // the chance, 0 to 1, that an answer is spoiled; 0: never
  std::uint64_t seed = 1;
  std::chrono::milliseconds maxDelay{1500};  // a delay fault holds the answer up to this long
};

class FaultDice {
 public:
  static constexpr int kKinds = 6;

  FaultDice() = default;
  explicit FaultDice(const RandomFaultSettings& settings);

  /// The fault for the next answer, or none.
  std::optional<Fault> Draw();
  /// How many faults of each kind (in Fault::Kind order) have been drawn.
  const std::array<std::uint64_t, kKinds>& Tally() const { return tally_; }
  double rate() const { return settings_.rate; }

 private:
  RandomFaultSettings settings_;
  std::mt19937_64 generator_;
  std::array<std::uint64_t, kKinds> tally_{};
};

}  // namespace candrel::devserver
