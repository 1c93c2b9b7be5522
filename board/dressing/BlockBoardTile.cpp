/*
 * Stores the cell index a background tile lies under, logging a negative one.
 */
#include "board/dressing/BlockBoardTile.h"

#include <string>

#include "engine/core/Log.h"

namespace candrel {

void BlockBoardTile::Init(int tileIndex) {
  if (tileIndex < 0)
    engine::LogError("BlockBoardTile: cell index " + std::to_string(tileIndex) + " is negative");
  TileIndex = tileIndex;
}

}  // namespace candrel
