#pragma once
// The tile kinds of the board and its grid coordinates.

#include <cstdint>

namespace candrel {

enum class BlockType : int32_t {
  Block1 = 0,
  Block2 = 1,
  Block3 = 2,
  Block4 = 3,
  Block5 = 4,
  RandomBlock = 5,
  Empty = 6,
  Ball = 7,
  Stone = 8,
  Collectable = 9,
};
inline constexpr int kBlockTypeCount = 10;
/// The five tile colours are Block1..Block5.
inline constexpr int kColorCount = 5;
inline bool IsColor(BlockType t) {
  return static_cast<int>(t) >= 0 && static_cast<int>(t) < kColorCount;
}

enum class BlockerType : int32_t { None = 0, Ice = 1 };
inline constexpr int kBlockerTypeCount = 2;

enum class BoosterType : int32_t {
  HorizontalBomb = 0,
  VerticalBomb = 1,
  Dynamite = 2,
  ColorBomb = 3,
  RedBagBooster = 4,
  BoxBooster = 5,
};

/// A colour block's BlockType value equals its ColorBlockType value.
enum class ColorBlockType : int32_t {
  ColorBlock1 = 0,
  ColorBlock2 = 1,
  ColorBlock3 = 2,
  ColorBlock4 = 3,
  ColorBlock5 = 4,
  ColorBlock6 = 5,
};

enum class LimitType : int32_t { Moves = 0, Time = 1 };

/// The sorting layer "Game", which board tiles and their cell backgrounds are drawn on.
inline constexpr int kGameSortingLayer = 1;
/// The hint hand's order on that layer: above the tiles (one order per row) and their effects.
inline constexpr int kHintHandSortingOrder = 40;

/// A grid coordinate: column x (0 = left), row y (0 = top).
struct TileDef {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(TileDef, TileDef) = default;
};

}  // namespace candrel
