#pragma once
// Captures everything logged while it lives, so a test can assert that a message was written.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

class LogCapture {
 public:
  struct Entry {
    engine::LogLevel level;
    std::string text;
  };

  LogCapture() {
    previous_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view text) {
      entries_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { engine::SetLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }

  /// True when some entry contains `fragment`.
  bool Contains(const std::string& fragment) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.text.find(fragment) != std::string::npos; });
  }
  int Count(engine::LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
  }

 private:
  std::vector<Entry> entries_;
  engine::LogSink previous_;
};

}  // namespace testsupport
