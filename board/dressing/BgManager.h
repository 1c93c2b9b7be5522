#pragma once
// The board's dressing: the scene background and the board frame, chosen from the remote list of
// picture pairs and moved one pair on every few battle levels; the pair persists in "BG_IDX". It also
// marks where the energy meter sits, and fits the frame (and the lock's mask) around the board.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene2d/ClipRect2D.h"
#include "framework/bus/MsgDispatcher.h"
#include "server/records/CommConfigBean.h"

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine

namespace candrel {

class BgManager : public engine::Component, public MsgAutoCancel {
  ENGINE_COMPONENT(BgManager)
 public:
  /// Where the pictures of the configured background pairs live.
  static constexpr std::string_view kPicturePrefix = "Sprites/BlockBoard/";

  engine::SpriteRenderer* Background = nullptr;
  engine::SpriteRenderer* BlockBoard = nullptr;
  engine::Node* Energy = nullptr;
  /// The width of the frame picture's opening for the board, as a share of the picture's width
  /// (setting "FrameOpening").
  float frameOpening = 1;
  /// Cached battle settings; when unset, PKSection() reads the remote configuration.
  std::shared_ptr<const CommPK_Section> pkSection;

  const CommPK_Section* PKSection() const;
  /// Index of the shown pair, saved under "BG_IDX" (default 0).
  int Idx() const;
  void SetIdx(int idx);

  /// "MSG_BACKGROUND_INIT": shows the saved pair, starting over when the list has shrunk below it.
  void InitBackground(const ParamList& args);
  /// "MSG_BACKGROUND_SWITCH": on a level that is a multiple of `bkg_change_delta`, the next pair.
  void SwitchBackground(const ParamList& args);
  /// The energy node's world position times `scaleFactor`.
  engine::Vec3 GetEnergyPosition(float scaleFactor) const;
  /// Sizes and places the frame so that its opening is `area` (world units), and lays the lock's
  /// mask over the opening.
  void FitBoard(engine::WorldRect area);

  /// Settings "Background", "BlockBoard", "Energy": node paths below this node; "FrameOpening"
  /// (above 0, at most 1).
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  /// Shows the pair at `idx`; false (logged) when there is none or it is not two names.
  bool ShowPair(int idx, const char* what);

  std::string backgroundPath_ = "Background";
  std::string blockBoardPath_ = "BlockBoard";
  std::string energyPath_ = "Energy";
};

}  // namespace candrel
