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
#include "engine/core/SmallFunction.h"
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

/// What a skill card runs once it has played through.
using SkillCardAction = engine::SmallFunction<void()>;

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
  /// "MSG_SHOW_SKILL_CARD" [card animation name, card sound, optional action (a SkillCardAction or a
  /// std::function<void()>), optional skill name], each boxed or lent (MsgLend): the card, its label
  /// naming the skill; a copy of the action runs once when the card has played through.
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
  /// What a play does at its end; a card's is given the card's action.
  using Then = void (FullScreenAnim::*)(const SkillCardAction& action);
  struct Play {
    uint64_t serial = 0;
    bool handled = true;
    FullScreenState expected = FullScreenState::None;
    std::string name;
    Then then = nullptr;
    SkillCardAction action;
  };
  static constexpr size_t kPlays = 4;

  /// Plays `name` once on `anim`; `then` runs at its first completion if the overlay still shows
  /// `expected` by then (in the next frame when the skeleton lacks the animation).
  void PlayOnce(engine::SkeletonAnimation* anim, std::string_view name, FullScreenState expected, Then then,
                SkillCardAction action = {});
  /// The end of play `serial`.
  void Finish(uint64_t serial);
  void StartShown(const SkillCardAction& action);
  void WinShown(const SkillCardAction& action);
  void CardShown(const SkillCardAction& action);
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
  Play mPlays[kPlays];
  uint64_t mPlaySerial = 0;

  std::string baseCanvasPath_ = "", missionAnimPath_ = "MissionAnim", skillCardAnimPath_ = "SkillCardAnim",
              startParticlePath_ = "StartParticle", winParticleLeftPath_ = "WinParticleLeft",
              winParticleRightPath_ = "WinParticleRight", skillCardParticlePath_ = "SkillCardParticle";
};

}  // namespace candrel
