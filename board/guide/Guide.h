#pragma once
// The tutorial overlay: one step at a time, a tip panel, a pointing hand, a voice line and a mask that
// darkens the screen except around the element the player must touch. The main screen, the red packet
// dialogs, the withdrawal dialog and the board ask for a step with "MSG_GUIDE_SHOW" [step, target] and
// complete it with "MSG_GUIDE_HIDE" [step]; completing a step raises GameMgr's GuideStep to it.
//
// The overlay lives on its own root canvas above every panel and dialog. Its nodes (below the
// component's node): "Group" holding "Mask" (HollowOutMask with a Button that takes the taps outside
// the hole), "Hand", the tip panels (each with a "Text" child) and the targets "EnergyTarget" and
// "BlockTarget1".."BlockTarget3", placed at run time over the energy meter and board cells.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/time/Tween.h"
#include "framework/bus/MsgDispatcher.h"

namespace engine {
class Button;
class HollowOutMask;
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace candrel {

class SoundCtrl;

class Guide : public engine::Component, public MsgAutoCancel {
  ENGINE_COMPONENT(Guide)
 public:
  static constexpr int GUIDE_UNKOWN = 0;
  static constexpr int GUIDE_NEW_USER_REDPACK = 1;
  static constexpr int GUIDE_NEW_GET_PRIZE = 2;
  static constexpr int GUIDE_WITHDRAW_TOOLBAR = 3;
  static constexpr int GUIDE_MATCH_TIPS_1 = 4;
  static constexpr int GUIDE_MATCH_ENERGY_FULL = 8;
  static constexpr int GUIDE_PASS_REDPACK = 9;
  static constexpr int GUIDE_PASS_GET_PRIZE = 10;
  static constexpr int GUIDE_WITHDRAW_TOOLBAR_FULL = 11;
  static constexpr int GUIDE_WITHDRAW_BUTTON = 12;
  static constexpr int GUIDE_WITHDRAW_DONE = 13;
  static constexpr int GUIDE_WITHDRAW_DONE_TOAST = 14;

  /// The board cell the tutorial's first tap clears (row 0, sixth column).
  static constexpr int kBlockTargetCell = 5;
  /// The energy meter's node, below the scene's root canvas.
  static constexpr std::string_view kSceneCanvas = "Canvas";
  static constexpr std::string_view kEnergyBar = "EnergyBar";
  /// A step's voice is this name and the step's number, in the tutorial's sound folder.
  static constexpr std::string_view kVoiceName = "newbie_vo_";
  /// Added to the voice of steps 3, 10, 11 and 12 for players outside test group A.
  static constexpr std::string_view kVoiceSuffixB = "_B";

  engine::Node* Group = nullptr;
  engine::HollowOutMask* Mask = nullptr;
  engine::RectTransform* Hand = nullptr;
  engine::Node* WithdrawTips = nullptr;
  engine::Node* RedpackTips = nullptr;
  engine::Node* ToolbarTips = nullptr;
  engine::Node* BlockTips = nullptr;
  engine::Node* EnergyTips = nullptr;
  engine::RectTransform* EnergyTarget = nullptr;
  engine::RectTransform* BlockTarget1 = nullptr;
  engine::RectTransform* BlockTarget2 = nullptr;
  engine::RectTransform* BlockTarget3 = nullptr;
  /// The voice line now playing (empty once its channel went back to the pool).
  engine::Handle<candrel::SoundCtrl> SoundCtrl;

  /// "MSG_GUIDE_SHOW" [int step, optional engine::RectTransform* target]: shows the step. A call
  /// without arguments, or whose step is not an int or no step of the tutorial, is ignored.
  void ShowGuide(const ParamList& args);
  /// "MSG_GUIDE_HIDE" [optional int step]: hides the overlay; a step above GuideStep raises it (and
  /// is reported to analytics).
  void HideGuide(const ParamList& args);

  /// The step on show, or GUIDE_UNKOWN while the overlay is hidden.
  int shownStep() const;

  /// The voice of `step` for the player's test group.
  static std::string VoiceName(int step, bool isABTest);
  /// The text `tips` shows now (empty without a text child).
  static std::string TipText(const engine::Node* tips);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  /// The step's target: the message's RectTransform when it is alive, else null (logged when
  /// `needed`).
  engine::RectTransform* TargetArg(const ParamList& args, int step, bool needed) const;
  /// Puts the hole on `target` and shows the mask; without a target the mask stays hidden, so that
  /// the screen below stays usable.
  void MaskOn(engine::RectTransform* target);
  void HandAt(engine::Vec2 canvasPoint);
  /// Shows `tips`, with `text` unless it is null (its own text then), centred at `canvasPoint` and
  /// kept inside the screen.
  void ShowTips(engine::Node* tips, const char* text, engine::Vec2 canvasPoint);
  /// Shows `tips` just below (`below`) or above the target's rect, or at its own place without one.
  void ShowTipsBy(engine::Node* tips, const char* text, engine::RectTransform* target, bool below);
  void PlayVoice(int step);
  /// Places BlockTarget1..3 over their board cells and EnergyTarget over the energy meter, from the
  /// live layout; false (logged) for a target that cannot be placed.
  bool PlaceBlockTargets();
  bool PlaceEnergyTarget();
  void MaskTapped();
  void BlockTapped();
  void Finish();
  engine::Button* MaskButton() const;

  std::string redpackOwnText_;
  engine::TweenRef handPulse_;  // RedpackTips' text in the skin: step 1 shows it
  engine::Handle<engine::RectTransform> maskTarget_;
  int shownStep_ = GUIDE_UNKOWN;
};

}  // namespace candrel
