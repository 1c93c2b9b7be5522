#pragma once
// One log sink for the whole program. The platform sets a sink that writes to the console or the
// platform log; tests install a capturing sink and assert on what was written.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view text)>;

/// Replaces the sink; returns the previous one so a test can restore it.
LogSink SetLogSink(LogSink sink);

void Log(LogLevel level, std::string_view text);
inline void LogInfo(std::string_view text) {
  Log(LogLevel::Info, text);
}
inline void LogWarning(std::string_view text) {
  Log(LogLevel::Warning, text);
}
inline void LogError(std::string_view text) {
  Log(LogLevel::Error, text);
}

/// Logs the exception being handled as "<what> threw: <message>". Call it only inside a catch block.
void LogCurrentException(std::string_view what);

}  // namespace engine
