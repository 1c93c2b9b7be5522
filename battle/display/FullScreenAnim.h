#pragma once
// The full-screen overlay of the battle: the level-start banner, the level-won banner and the skill
// cards that introduce every skill. While a banner plays the board takes no taps; the won banner's
// end becomes the level's win message. The overlay is the component's own node: it is shown while
// something plays and hidden otherwise (the bus still reaches it while it is hidden).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/bus/MsgDispatcher.h"

namespace engine {
class Canvas;
class Node;
class SkeletonAnimation;
class Text;
class FormatArg;
}  // namespace engine

namespace candrel {

enum class FullScreenState { None = 0, Start = 1, Win = 2, SkillCard = 3, Count = 4 };

class FullScreenAnim : public engine::Component, public MsgAutoCancel {
  ENGINE_COMPONENT(FullScreenAnim)
 public:
  /// The sorting layer "UI" (the board is on "Game", 1) and the overlay's order on it.
  static constexpr int kUiSortingLayer = 2;
  static constexpr int kSortingOrder = 70;

  FullScreenAnim() = default;
  /// A copy keeps the part paths; it finds its parts and registers when it wakes.
  FullScreenAnim(const FullScreenAnim& other);

  /// "MSG_ON_GAME_PLAY": the start banner (nothing during the tutorial).
  void PlayStartAnim(const ParamList& args);
  /// "MSG_ON_GAME_SHOWWIN": the won banner, then "MSG_ON_GAME_WIN" (at once during the tutorial).
  void PlayEndAnim(const ParamList& args);
  /// "MSG_SHOW_SKILL_CARD" [card animation name, card sound, optional std::function<void()> action,
  /// optional skill name]: the card, its label naming the skill; the action runs once when it has
  /// played through.
  void PlaySkillCard(const ParamList& args);

  FullScreenState State() const { return mState; }
  engine::Canvas* BaseCanvas() const { return mBaseCanvas.Get(); }
  engine::SkeletonAnimation* MissionAnim() const { return mMissionAnim.Get(); }
  engine::SkeletonAnimation* SkillCardAnim() const { return mSkillCardAnim.Get(); }
  engine::Node* StartParticle() const { return mStartParticle.Get(); }
  engine::Node* WinParticleLeft() const { return mWinParticleLeft.Get(); }
  engine::Node* WinParticleRight() const { return mWinParticleRight.Get(); }
  engine::Node* SkillCardParticle() const { return mSkillCardParticle.Get(); }

  /// Settings "BaseCanvas", "MissionAnim", "SkillCardAnim", "StartParticle", "WinParticleLeft",
  /// "WinParticleRight", "SkillCardParticle": paths below the overlay's node ("" is the node itself).
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Awake() override;

 private:
  /// Plays `name` once on `anim`; `done` runs at its first completion if the overlay still shows
  /// `expected` by then (in the next frame when the skeleton lacks the animation).
  void PlayOnce(engine::SkeletonAnimation* anim, const std::string& name, FullScreenState expected,
                std::function<void()> done);
  /// The text below a banner's or card's skeleton that says what it shows (null without one).
  static engine::Text* LabelOf(engine::SkeletonAnimation* anim);
  /// The label's text from the language table (cleared for a key it lacks).
  static void SetLabel(engine::SkeletonAnimation* anim, std::string_view key,
                       std::initializer_list<engine::FormatArg> pars);
  void HideAll();
  static void Show(engine::Node* node, bool on);
  static void Show(engine::Component* part, bool on);

  engine::Handle<engine::Canvas> mBaseCanvas;
  engine::Handle<engine::SkeletonAnimation> mMissionAnim;
  engine::Handle<engine::SkeletonAnimation> mSkillCardAnim;
  engine::Handle<engine::Node> mStartParticle;
  engine::Handle<engine::Node> mWinParticleLeft;
  engine::Handle<engine::Node> mWinParticleRight;
  engine::Handle<engine::Node> mSkillCardParticle;
  FullScreenState mState = FullScreenState::None;

  std::string baseCanvasPath_ = "", missionAnimPath_ = "MissionAnim", skillCardAnimPath_ = "SkillCardAnim",
              startParticlePath_ = "StartParticle", winParticleLeftPath_ = "WinParticleLeft",
              winParticleRightPath_ = "WinParticleRight", skillCardParticlePath_ = "SkillCardParticle";
};

}  // namespace candrel
