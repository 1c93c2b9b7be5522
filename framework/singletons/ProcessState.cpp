#include "framework/singletons/ProcessState.h"

// The list is taken out before the resets run: a reset may register (a singleton made while another
// one is destroyed) without touching the vector being walked, and what it registers is picked up by
// the next round. A reset that makes state again every time would never settle; the rounds are
// capped, and what is left is logged as an error and kept for the next call.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace candrel {
namespace {

std::vector<ProcessState::ResetFn>& Pending() {
  static std::vector<ProcessState::ResetFn> pending;
  return pending;
}

constexpr int kMaxRounds = 16;

}  // namespace

void ProcessState::Register(ResetFn reset) {
  if (reset == nullptr) return;
  std::vector<ResetFn>& pending = Pending();
  if (std::find(pending.begin(), pending.end(), reset) == pending.end()) pending.push_back(reset);
}

void ProcessState::ResetAll() {
  for (int round = 0; round < kMaxRounds; ++round) {
    std::vector<ResetFn> batch;
    batch.swap(Pending());
    if (batch.empty()) return;
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) (*it)();
  }
  engine::LogError("ProcessState: resets keep making new state; " + std::to_string(Pending().size()) +
                   " left after " + std::to_string(kMaxRounds) + " rounds");
}

size_t ProcessState::PendingCount() {
  return Pending().size();
}

}  // namespace candrel
