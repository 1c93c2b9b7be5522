#pragma once
// A mask over the board while the battle plays a skill or ends a level, so taps cannot reach the
// tiles. It is drawn on the UI layer above the board and below the dialogs.

#include <string>

#include "engine/core/Component.h"
#include "framework/bus/MsgDispatcher.h"

namespace engine {
class Node;
}

namespace candrel {

class BlockBoardLock : public engine::Component, public MsgAutoCancel {
  ENGINE_COMPONENT(BlockBoardLock)
 public:
  /// The sorting layer "UI" and the lock's order on it.
  static constexpr int kSortingLayer = 2;
  static constexpr int kSortingOrder = 50;

  engine::Node* Mask = nullptr;

  /// "MSG_BLOCKBOARD_LOCK" [bool]: shows or hides the mask and holds or frees the board's taps.
  void Lock(const ParamList& args);

  /// Setting "Mask": path of the mask node below this node.
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::string maskPath_ = "Mask";
};

}  // namespace candrel
