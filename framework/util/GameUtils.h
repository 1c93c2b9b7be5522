#pragma once
// The game-wide tap guard: one time stamp of the last accepted tap, shared by the board's taps and the
// dialogs' buttons, so that a tap that opened a dialog cannot also press a button in it.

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
