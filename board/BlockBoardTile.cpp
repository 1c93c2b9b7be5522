/*
 * Keeps a board tile's cell index; a negative one is logged and still stored.
 */
#include "board/BlockBoardTile.h"

#include <string>

#include "engine/Log.h"

namespace candrel {

void BlockBoardTile::Init(int tileIndex) {
  if (tileIndex < 0)
    engine::LogError("BlockBoardTile: cell index " + std::to_string(tileIndex) + " is negative");
  TileIndex = tileIndex;
}

}  // namespace candrel
