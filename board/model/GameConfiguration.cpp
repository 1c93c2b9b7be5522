#include "board/model/GameConfiguration.h"

#include "board/boosters/Booster.h"
#include "board/tiles/TileEntity.h"
#include "engine/scene2d/Camera.h"

namespace candrel {

int GameConfiguration::GetScore(const TileEntity& tile) const {
  const auto* block = dynamic_cast<const Block*>(&tile);
  const auto* booster = dynamic_cast<const Booster*>(&tile);
  for (const auto& entry : tileScoreOverrides) {
    if (const auto* s = dynamic_cast<const BlockScore*>(entry.get()); s != nullptr && block != nullptr) {
      if (s->type == block->type) return s->score;
    } else if (const auto* b = dynamic_cast<const BoosterScore*>(entry.get());
               b != nullptr && booster != nullptr) {
      if (b->type == booster->type) return b->score;
    }
  }
  return defaultTileScore;
}

float GameConfiguration::GetZoomLevel(int screenWidth, int screenHeight) const {
  for (const ResolutionOverride& r : resolutionOverrides)
    if (r.width == screenWidth && r.height == screenHeight) return r.zoomLevel;
  return defaultZoomLevel;
}

float GameConfiguration::GetZoomLevel() const {
  return GetZoomLevel(engine::Screen::width(), engine::Screen::height());
}

}  // namespace candrel
