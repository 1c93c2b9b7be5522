#pragma once
// On each cell background under the board: which cell it lies under.

#include "engine/core/Component.h"

namespace candrel {

class BlockBoardTile : public engine::Component {
  ENGINE_COMPONENT(BlockBoardTile)
 public:
  /// The cell index, as in GameScene::tileEntities; −1 until initialised.
  int TileIndex = -1;

  void Init(int tileIndex);
};

}  // namespace candrel
