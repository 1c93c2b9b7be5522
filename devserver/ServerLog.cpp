/*
 * Passes entries to one sink, fixed in the constructor, with a mutex held for the length of each
 * call. A sink must not write back to the same ServerLog, because the mutex is not recursive.
 */
#include "devserver/ServerLog.h"

#include <cstdio>
#include <utility>

namespace candrel::devserver {

ServerLog::ServerLog(ServerLogSink sink) : sink_(std::move(sink)) {
  if (!sink_) {
    sink_ = [](engine::LogLevel level, std::string_view text) {
      const char* prefix = level == engine::LogLevel::Error     ? "error: "
                           : level == engine::LogLevel::Warning ? "warning: "
                                                                : "";
      // The length is passed along because a string_view need not end in a null character.
      std::fprintf(stderr, "candrel-server: %s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    };
  }
}

void ServerLog::Write(engine::LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  sink_(level, text);
}

}  // namespace candrel::devserver
