// Each banner or card play listens for its own entry's first completion and acts only if the
// overlay still shows what that play started: a card that interrupts a banner (or a banner that
// interrupts a card) leaves the earlier play's completion with nothing to do but a debug line.
// Completion listeners are bound to this component, so none runs once it has died.
//
// A play is a record in a small ring on the component, named by its serial; the listener carries
// only the serial, and a card's action waits in the record, so that a card allocates nothing. At
// most two plays are pending at a time (one per skeleton: a newer play on a skeleton replaces the
// older entry, which then never completes), so the ring is never overrun in play; a completion
// whose record has been reused is logged and ignored.

#include "battle/display/FullScreenAnim.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/scene2d/Skeleton.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/tables/LanguageUtil.h"
#include "framework/util/DebugUtil.h"
#include "game/GameMgr.h"
#include "services/DotManager.h"

namespace candrel {
namespace {

constexpr const char* kStartSound = "Sound/Combat/Mission/Start";
constexpr const char* kWinSound = "Sound/Combat/Mission/Win";
constexpr const char* kCardIntroSound = "Sound/Combat/Mission/SkCardIntro";
constexpr const char* kCardOutroSound = "Sound/Combat/Mission/SkCardOutro";
constexpr const char* kStartAnimation = "animation01";
constexpr const char* kWinAnimation = "animation02";

// Has no default label, so a compiler can warn when a new state lacks a case. Count, and a value
// outside the enum, reach the last return.
const char* StateName(FullScreenState s) {
  switch (s) {
    case FullScreenState::None:
      return "None";
    case FullScreenState::Start:
      return "Start";
    case FullScreenState::Win:
      return "Win";
    case FullScreenState::SkillCard:
      return "SkillCard";
    case FullScreenState::Count:
      break;
  }
  return "Count";
}

void PlaySound(std::string_view name) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySounds(name);
}

}  // namespace

// The handles and mState are not in this list, so a copy starts with empty handles and state None
// instead of pointing at the parts of the overlay it was copied from.
FullScreenAnim::FullScreenAnim(const FullScreenAnim& other)
    : engine::Component(other),
      MsgAutoCancel(other),
      baseCanvasPath_(other.baseCanvasPath_),
      missionAnimPath_(other.missionAnimPath_),
      skillCardAnimPath_(other.skillCardAnimPath_),
      startParticlePath_(other.startParticlePath_),
      winParticleLeftPath_(other.winParticleLeftPath_),
      winParticleRightPath_(other.winParticleRightPath_),
      skillCardParticlePath_(other.skillCardParticlePath_) {}

bool FullScreenAnim::Configure(const engine::JsonValue& settings, std::string& error) {
  using engine::settings::String;
  // The chain stops at the first path that fails; paths read before it keep their new values and
  // later ones are left as they were.
  return String(settings, "BaseCanvas", baseCanvasPath_, error) &&
         String(settings, "MissionAnim", missionAnimPath_, error) &&
         String(settings, "SkillCardAnim", skillCardAnimPath_, error) &&
         String(settings, "StartParticle", startParticlePath_, error) &&
         String(settings, "WinParticleLeft", winParticleLeftPath_, error) &&
         String(settings, "WinParticleRight", winParticleRightPath_, error) &&
         String(settings, "SkillCardParticle", skillCardParticlePath_, error);
}

// The order matters: HideAll and the message handlers reach the parts through the handles, so
// these are filled first and the handlers are registered last. A part that is not found is logged
// and its handle stays empty; the overlay then works without it.
void FullScreenAnim::Awake() {
  const auto find = [this](const std::string& path) -> engine::Node* {
    engine::Node* n = node()->Find(path);
    if (n == nullptr)
      engine::LogError("FullScreenAnim: no node at '" + path + "' below '" + node()->name() + "'");
    return n;
  };
  // The pointer argument is always null and only carries the type to look for. A missing node has
  // already been logged by find, so the second error is kept for a node that exists but lacks the
  // component.
  const auto part = [&find](const std::string& path, auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    engine::Node* n = find(path);
    T* t = n != nullptr ? n->GetComponent<T>() : nullptr;
    if (n != nullptr && t == nullptr)
      engine::LogError("FullScreenAnim: '" + path + "' has no " + std::string(T::kTypeName));
    return t;
  };
  mBaseCanvas = part(baseCanvasPath_, static_cast<engine::Canvas*>(nullptr));
  mMissionAnim = part(missionAnimPath_, static_cast<engine::SkeletonAnimation*>(nullptr));
  mSkillCardAnim = part(skillCardAnimPath_, static_cast<engine::SkeletonAnimation*>(nullptr));
  mStartParticle = find(startParticlePath_);
  mWinParticleLeft = find(winParticleLeftPath_);
  mWinParticleRight = find(winParticleRightPath_);
  mSkillCardParticle = find(skillCardParticlePath_);

  if (engine::Canvas* canvas = BaseCanvas()) {
    canvas->sortingLayer = kUiSortingLayer;
    canvas->sortingOrder = kSortingOrder;
  }
  HideAll();
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ON_GAME_PLAY, &FullScreenAnim::PlayStartAnim);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ON_GAME_SHOWWIN, &FullScreenAnim::PlayEndAnim);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_SHOW_SKILL_CARD, &FullScreenAnim::PlaySkillCard);
  mState = FullScreenState::None;
}

void FullScreenAnim::Show(engine::Node* n, bool on) {
  if (n != nullptr) n->SetActive(on);
}

// Switches the whole node that owns the component, so a skeleton's label below it appears and
// disappears with it. A null part is ignored, which lets the plays list their parts without
// checks.
void FullScreenAnim::Show(engine::Component* part, bool on) {
  if (part != nullptr) part->gameObject().SetActive(on);
}

engine::Text* FullScreenAnim::LabelOf(engine::SkeletonAnimation* anim) {
  return anim != nullptr ? anim->node()->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void FullScreenAnim::SetLabel(engine::SkeletonAnimation* anim, std::string_view key,
                              std::initializer_list<engine::FormatArg> pars) {
  engine::Text* label = LabelOf(anim);
  if (label == nullptr) return;
  if (!LanguageUtil::LoadStr(*label, key, pars)) label->text.clear();
}

// Leaves mState alone: after a play has ended, State() still names that play, so it does not tell
// whether the overlay is visible.
void FullScreenAnim::HideAll() {
  Show(MissionAnim(), false);
  Show(SkillCardAnim(), false);
  Show(StartParticle(), false);
  Show(WinParticleLeft(), false);
  Show(WinParticleRight(), false);
  Show(SkillCardParticle(), false);
  node()->SetActive(false);
}

void FullScreenAnim::PlayOnce(engine::SkeletonAnimation* anim, std::string_view name,
                              FullScreenState expected, Then then, SkillCardAction action) {
  const uint64_t serial = ++mPlaySerial;
  Play& play = mPlays[serial % kPlays];
  if (!play.handled)
    DebugUtil::Log("FullScreenState",
                   "'" + play.name + "' still waits for its end; a newer play takes its place");
  play.serial = serial;
  play.handled = false;
  play.expected = expected;
  play.name.assign(name);
  play.then = then;
  play.action = std::move(action);
  if (anim == nullptr) engine::LogError("FullScreenAnim: no skeleton to play '" + play.name + "' on");
  std::shared_ptr<engine::TrackEntry> entry = anim != nullptr ? anim->SetAnimation(0, name, false) : nullptr;
  if (entry == nullptr || entry->animation() == nullptr) {
    // Without its animation (logged) the play would never end: it ends in the next frame instead,
    // so that the battle waiting on it goes on.
    engine().scheduler().NextFrame(this, [this, serial] { Finish(serial); });
    return;
  }
  entry->AddCompleteListener(this, [this, serial](engine::TrackEntry&) { Finish(serial); });
}

void FullScreenAnim::Finish(uint64_t serial) {
  Play& play = mPlays[serial % kPlays];
  if (play.serial != serial) {
    DebugUtil::Log("FullScreenState",
                   "a play ended after " + std::to_string(kPlays) + " newer ones; ignored");
    return;
  }
  // The entry reports every pass of its end; one play acts once.
  if (play.handled) return;
  play.handled = true;
  SkillCardAction action = std::move(play.action);
  play.action = nullptr;
  if (mState != play.expected) {
    DebugUtil::Log("FullScreenState", "'" + play.name + "' ended while showing " + StateName(mState) +
                                          " instead of " + StateName(play.expected));
    return;
  }
  // What runs next may start another play, which may take this record: it works on its own copies.
  (this->*play.then)(action);
}

void FullScreenAnim::StartShown(const SkillCardAction&) {
  GameMgr::Instance().IsSkilling = false;
  HideAll();
}

void FullScreenAnim::WinShown(const SkillCardAction&) {
  GameMgr::Instance().IsSkilling = false;
  HideAll();
  MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_ON_GAME_WIN);
}

void FullScreenAnim::CardShown(const SkillCardAction& action) {
  if (action) action();
  HideAll();
  PlaySound(kCardOutroSound);
}

void FullScreenAnim::PlayStartAnim(const ParamList&) {
  GameMgr& mgr = GameMgr::Instance();
  if (mgr.IsGuide) return;
  mgr.BlockClickCount = 0;
  mState = FullScreenState::Start;
  mgr.IsSkilling = true;
  PlaySound(kStartSound);

  node()->SetActive(true);
  Show(MissionAnim(), true);
  Show(StartParticle(), true);
  Show(SkillCardParticle(), false);
  Show(SkillCardAnim(), false);
  Show(WinParticleLeft(), false);
  Show(WinParticleRight(), false);

  SetLabel(MissionAnim(), "main_level", {DataManager::Instance().CurrentLevel()});
  PlayOnce(MissionAnim(), kStartAnimation, FullScreenState::Start, &FullScreenAnim::StartShown);
}

void FullScreenAnim::PlayEndAnim(const ParamList&) {
  GameMgr& mgr = GameMgr::Instance();
  if (mgr.IsGuide) {
    MsgDispatcher::SendMsg(this, MsgNameDefine::MSG_ON_GAME_WIN);
    return;
  }
  DotManager::Instance().sendEvent("game_eliminate", DottingType::Tga,
                                   "{\"eliminate_number\":" + std::to_string(mgr.BlockClickCount) + "}");
  mState = FullScreenState::Win;
  mgr.IsSkilling = true;
  PlaySound(kWinSound);

  node()->SetActive(true);
  Show(MissionAnim(), true);
  Show(WinParticleLeft(), true);
  Show(WinParticleRight(), true);
  Show(SkillCardAnim(), false);
  Show(StartParticle(), false);
  Show(SkillCardParticle(), false);

  SetLabel(MissionAnim(), "battle_win", {});
  PlayOnce(MissionAnim(), kWinAnimation, FullScreenState::Win, &FullScreenAnim::WinShown);
}

void FullScreenAnim::PlaySkillCard(const ParamList& args) {
  if (args.size() < 2) return;
  const std::string_view msg = MsgNameDefine::MSG_SHOW_SKILL_CARD;
  const std::string* name = MsgArg<std::string>(args, 0, msg);
  const std::string* sound = MsgArg<std::string>(args, 1, msg);
  if (name == nullptr || sound == nullptr || name->empty()) return;
  // The action may come as the battle sends it (a SkillCardAction, lent or boxed) or as any
  // std::function; an argument of another type is logged.
  SkillCardAction action;
  if (args.size() > 2) {
    if (const auto* card = MsgArgIf<SkillCardAction>(args, 2))
      action = *card;
    else if (const auto* fn = MsgArg<std::function<void()>>(args, 2, msg))
      action = *fn;
  }
  const std::string* skillName = args.size() > 3 ? MsgArg<std::string>(args, 3, msg) : nullptr;
  if (engine::Text* label = LabelOf(SkillCardAnim())) label->text = skillName != nullptr ? *skillName : "";

  mState = FullScreenState::SkillCard;
  if (!sound->empty()) PlaySound(*sound);
  PlaySound(kCardIntroSound);

  node()->SetActive(true);
  Show(SkillCardAnim(), true);
  Show(SkillCardParticle(), true);
  Show(WinParticleLeft(), true);
  Show(WinParticleRight(), true);
  Show(MissionAnim(), false);
  Show(StartParticle(), false);

  PlayOnce(SkillCardAnim(), *name, FullScreenState::SkillCard, &FullScreenAnim::CardShown, std::move(action));
}

}  // namespace candrel
