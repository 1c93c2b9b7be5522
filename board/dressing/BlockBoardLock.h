#pragma once
// A mask over the board while the battle plays a skill or ends a level, so taps cannot reach the
// tiles. It sits on its own canvas on the UI layer, above the board and below the dialogs, and dims
// the board's opening: the mask's image fades in to its own alpha when the board locks and is gone
// the moment it frees, so the dim shows exactly while taps are held. The image takes no taps itself;
// the held flag (GameMgr::IsSkilling) is what keeps them from the board.

#include <string>

#include "engine/core/Component.h"
#include "engine/scene2d/ClipRect2D.h"
#include "framework/bus/MsgDispatcher.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace candrel {

class BlockBoardLock : public engine::Component, public MsgAutoCancel {
  ENGINE_COMPONENT(BlockBoardLock)
 public:
  /// The sorting layer "UI" and the lock's order on it.
  static constexpr int kSortingLayer = 2;
  static constexpr int kSortingOrder = 50;
  /// Seconds the dim takes to fade in.
  static constexpr float kFadeInSeconds = 0.12f;

  engine::Node* Mask = nullptr;

  /// "MSG_BLOCKBOARD_LOCK" [bool]: shows or hides the mask and holds or frees the board's taps.
  void Lock(const ParamList& args);
  /// Lays the mask over `area` (world units, seen through the main camera); its picture gives the
  /// shape (the frame's opening, rounded corners and all).
  void Cover(engine::WorldRect area);

  /// Setting "Mask": path of the mask node below this node.
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::string maskPath_ = "Mask";
  engine::Image* dim_ = nullptr;  // the mask's image, if it has one
  float dimAlpha_ = 0;            // its alpha when fully shown
};

}  // namespace candrel
