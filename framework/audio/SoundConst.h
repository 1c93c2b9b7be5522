#pragma once
// Resource path prefixes of the game's sounds.

#include <string_view>

namespace candrel {

struct SoundConst {
  static constexpr std::string_view PATH_SOUND = "Sound/";
  static constexpr std::string_view PATH_SOUND_NEWBIE = "Sound/Newbie/";
  static constexpr std::string_view PATH_SOUND_MATCH = "Sound/Match/";
};

}  // namespace candrel
