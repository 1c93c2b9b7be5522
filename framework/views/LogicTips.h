#pragma once
// The floating tip line (toasts). Each tip is logged, kept with the game time it was shown, and
// shown at once as a "Prefab/Tips" toast in the "Tips" layer, above the panels and dialogs.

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
