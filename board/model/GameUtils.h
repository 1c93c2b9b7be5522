#pragma once
// The shared tap guard of the board and the dialogs.

#include <cstdint>

namespace candrel {

struct GameUtils {
  static constexpr int64_t MIN_CLICK_DELAY_TIME = 400;
  /// Milliseconds since 1970-01-01 in device local time of the last click that passed.
  static inline int64_t mLastClickTime = 0;

  /// True when the last recorded click is earlier than now and less than `interval` ms ago (nothing
  /// is recorded then); otherwise records now and returns false.
  static bool IsFastClick(int64_t interval = MIN_CLICK_DELAY_TIME);
};

}  // namespace candrel
