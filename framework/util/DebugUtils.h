#pragma once
// The always-on log: errors and warnings that must reach the log in every build, optionally wrapped
// in rich-text colour tags for consoles that render them.

#include <string_view>

namespace candrel {

enum class LogType : int { Normal = 0, Warning = 1, Error = 2 };
enum class LogColor : int { Default = 0, Green = 1, Blue = 2, Yellow = 3, Red = 4 };

class DebugUtils {
 public:
  /// Error writes an error entry, Warning a warning entry, anything else an ordinary one.
  static void Log(std::string_view text, LogType type = LogType::Normal, LogColor color = LogColor::Default);
};

}  // namespace candrel
