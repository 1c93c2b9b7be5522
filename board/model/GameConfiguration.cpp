/*
 * Looks up the score of a removed tile and the camera zoom for a screen size. In both lookups the
 * first matching entry wins, so the order of the settings document decides between overlapping
 * entries.
 */
#include "board/model/GameConfiguration.h"

#include "board/boosters/Booster.h"
#include "board/tiles/TileEntity.h"
#include "engine/core/Node.h"
#include "engine/scene2d/Camera.h"

namespace candrel {

int GameConfiguration::GetScore(const TileEntity& tile) const {
  const auto* block = engine::ComponentAs<Block>(&tile);
  const auto* booster = engine::ComponentAs<Booster>(&tile);
  const BlockType* colour = block != nullptr ? &block->type : nullptr;
  const BoosterType* kind = booster != nullptr ? &booster->type : nullptr;
  for (const auto& entry : tileScoreOverrides)
    if (entry->Scores(colour, kind)) return entry->score;
  return defaultTileScore;
}

float GameConfiguration::GetZoomLevel(int screenWidth, int screenHeight) const {
  // Sizes must match exactly: with one override for 1080 × 1920, a 1080 × 2340 screen gets the
  // default zoom.
  for (const ResolutionOverride& r : resolutionOverrides)
    if (r.width == screenWidth && r.height == screenHeight) return r.zoomLevel;
  return defaultZoomLevel;
}

float GameConfiguration::GetZoomLevel() const {
  return GetZoomLevel(engine::Screen::width(), engine::Screen::height());
}

}  // namespace candrel
