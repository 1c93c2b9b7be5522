#pragma once
// The floating tip line (toasts). So far each tip is logged and kept with its time; the toast's
// on-screen look joins it with the panel and dialog layer.

#include <string>
#include <string_view>
#include <vector>

namespace candrel {

struct LogicTips {
  struct Tip {
    std::string content;
    double time;  // game time when it was shown
  };
  /// Shows one toast; `content` may hold rich-text size tags such as "<size=35>".
  static void AddTips(std::string_view content);
  /// The tips shown since start-up (the latest 64).
  static const std::vector<Tip>& Shown();
  static void Clear();
};

}  // namespace candrel
