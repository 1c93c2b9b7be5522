#pragma once
// The board's settings document "game_configuration".

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/model/BoardTypes.h"
#include "engine/data/JsonRecord.h"

namespace candrel {

class TileEntity;

struct TileScoreOverride {
  virtual ~TileScoreOverride() = default;
  /// Whether the entry scores a tile that is a block of colour `*block` or a booster of kind
  /// `*booster` (each null when the tile is not one).
  virtual bool Scores(const BlockType* /*block*/, const BoosterType* /*booster*/) const { return false; }
  int score = 0;
};
ENGINE_JSON_RECORD(TileScoreOverride, score)

struct BlockScore : TileScoreOverride {
  bool Scores(const BlockType* block, const BoosterType*) const override {
    return block != nullptr && *block == type;
  }
  BlockType type = BlockType::Block1;
};
ENGINE_JSON_DERIVED_RECORD(BlockScore, TileScoreOverride, type)

struct BlockerScore : TileScoreOverride {
  BlockerType type = BlockerType::None;
};
ENGINE_JSON_DERIVED_RECORD(BlockerScore, TileScoreOverride, type)

struct BoosterScore : TileScoreOverride {
  bool Scores(const BlockType*, const BoosterType* booster) const override {
    return booster != nullptr && *booster == type;
  }
  BoosterType type = BoosterType::HorizontalBomb;
};
ENGINE_JSON_DERIVED_RECORD(BoosterScore, TileScoreOverride, type)

struct ResolutionOverride {
  std::string name;
  int width = 0;
  int height = 0;
  float zoomLevel = 1;
  float canvasScalingMatch = 0;
};
ENGINE_JSON_RECORD(ResolutionOverride, name, width, height, zoomLevel, canvasScalingMatch)

struct GameConfiguration {
  int maxLives = 0;
  int timeToNextLife = 0;
  int livesRefillCost = 0;
  int initialCoins = 0;
  int numExtraMoves = 0;
  int extraMovesCost = 0;
  int numExtraTime = 0;
  int extraTimeCost = 0;
  int defaultTileScore = 0;
  std::vector<std::shared_ptr<TileScoreOverride>> tileScoreOverrides;
  std::map<int, int> boosterNeededMatches;  // by BoosterType value
  std::map<int, int> ingameBoosterAmount;
  std::map<int, int> ingameBoosterCost;
  float defaultZoomLevel = 1;
  float defaultCanvasScalingMatch = 0;
  std::vector<ResolutionOverride> resolutionOverrides;
  int rewardedAdCoins = 0;

  /// The first override matching the tile's class and type, else `defaultTileScore`.
  int GetScore(const TileEntity& tile) const;
  /// The zoom of the first override whose size equals the screen's, else `defaultZoomLevel`.
  float GetZoomLevel(int screenWidth, int screenHeight) const;
  float GetZoomLevel() const;
};
ENGINE_JSON_RECORD(GameConfiguration, maxLives, timeToNextLife, livesRefillCost, initialCoins, numExtraMoves,
                   extraMovesCost, numExtraTime, extraTimeCost, defaultTileScore, tileScoreOverrides,
                   boosterNeededMatches, ingameBoosterAmount, ingameBoosterCost, defaultZoomLevel,
                   defaultCanvasScalingMatch, resolutionOverrides, rewardedAdCoins)

}  // namespace candrel
