#pragma once
// The tagged debug log. Shipped builds (NDEBUG) start with it closed, and a closed log writes
// nothing; debug builds start with it open. Tests open it to see what the systems report.

#include <string_view>

namespace candrel {

class DebugUtil {
 public:
  static bool isOpenLog();
  static void SetOpenLog(bool open);

  /// Writes "tag msg" as an info entry while the log is open. The console has no colours, so the
  /// colour only documents intent at the call site.
  static void Log(std::string_view tag, std::string_view msg, std::string_view colorName = "white");
  static void Log(std::string_view tag, std::string_view msg, float r, float g, float b, float a = 1.0f);
};

}  // namespace candrel
