#pragma once
// The local server's log. Its calls run on the server's own threads, so it does not use the engine's
// log (whose sink belongs to the main thread): entries go to a sink of its own, called under one
// lock, one whole line at a time. Entries name the call and what was wrong, never a key, the IV, a
// body or a deciphered text.

#include <functional>
#include <mutex>
#include <string_view>

#include "engine/core/Log.h"

namespace candrel::devserver {

/// Receives each entry; called from the server's threads, never two at once.
using ServerLogSink = std::function<void(engine::LogLevel level, std::string_view text)>;

class ServerLog {
 public:
  /// A null sink writes to stderr.
  explicit ServerLog(ServerLogSink sink);
  void Write(engine::LogLevel level, std::string_view text);
  void Info(std::string_view text) { Write(engine::LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(engine::LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(engine::LogLevel::Error, text); }

 private:
  std::mutex mutex_;
  ServerLogSink sink_;
};

}  // namespace candrel::devserver
