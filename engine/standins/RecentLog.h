#pragma once
// A bounded log of recent requests, kept by the recording stand-ins of the outside world so that
// headless runs can report and tests can assert.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

namespace engine {

/// Keeps the last requests (at most `kKeep`) and counts all of them.
template <class Entry>
class RecentLog {
 public:
  static constexpr size_t kKeep = 256;
  void Add(Entry e) {
    if (entries_.size() == kKeep) entries_.pop_front();
    entries_.push_back(std::move(e));
    ++total_;
  }
  const std::deque<Entry>& entries() const { return entries_; }
  uint64_t total() const { return total_; }
  void Clear() {
    entries_.clear();
    total_ = 0;
  }

 private:
  std::deque<Entry> entries_;
  uint64_t total_ = 0;
};

}  // namespace engine
