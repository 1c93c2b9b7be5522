#pragma once
// The game's sounds by resource path ("Sound/BGM" is data/Sound/BGM.wav): the folder prefixes, the
// music, and the interface's and the board's sounds, so that every caller names the same file.

#include <array>
#include <string_view>

namespace candrel {

struct SoundConst {
  static constexpr std::string_view PATH_SOUND = "Sound/";
  static constexpr std::string_view PATH_SOUND_NEWBIE = "Sound/Newbie/";
  static constexpr std::string_view PATH_SOUND_MATCH = "Sound/Match/";

  // Music.
  static constexpr std::string_view kBoardMusic = "Sound/BGM";
  static constexpr std::string_view kBattleMusic = "Sound/Battle";

  // Interface.
  static constexpr std::string_view kCloseButton = "Sound/UI/BtnClose";

  // The board: taps, landing tiles, boosters and the energy meter.
  static constexpr std::string_view kClickRight = "Sound/Match/click_right";
  static constexpr std::string_view kClickWrong = "Sound/Match/click_wrong";
  static constexpr std::string_view kCubeLand = "Sound/Match/cube_land";
  static constexpr std::string_view kSpecialItemCreated = "Sound/Match/special_item_created";
  static constexpr std::string_view kSpecialItemMerged = "Sound/Match/special_item_merged";
  static constexpr std::string_view kBombSingle = "Sound/Match/bomb_single";
  static constexpr std::string_view kBombPower = "Sound/Match/bomb_power";
  static constexpr std::string_view kRocketSingle = "Sound/Match/rocket_single";
  static constexpr std::string_view kRocketPower = "Sound/Match/rocket_power";
  static constexpr std::string_view kDiscoballSingle = "Sound/Match/discoball_single";
  static constexpr std::string_view kDiscoballPower = "Sound/Match/discoball_power";
  static constexpr std::string_view kDiscoballLazer = "Sound/Match/discoball_lazer";
  static constexpr std::string_view kPowerAdd = "Sound/Match/power_add";
  static constexpr std::string_view kPowerReach = "Sound/Match/power_reach";

  /// Every named path above (not the prefixes), for checking that each one ships.
  static constexpr std::array kAll = {
      kBoardMusic,         kBattleMusic,       kCloseButton,    kClickRight, kClickWrong,   kCubeLand,
      kSpecialItemCreated, kSpecialItemMerged, kBombSingle,     kBombPower,  kRocketSingle, kRocketPower,
      kDiscoballSingle,    kDiscoballPower,    kDiscoballLazer, kPowerAdd,   kPowerReach,
  };
};

}  // namespace candrel
