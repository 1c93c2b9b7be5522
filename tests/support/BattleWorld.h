#pragma once
// The shipped battle strip built from data/: the controller with the hero, the judge and the
// level's enemy, optionally the full-screen overlay ("Anim/FullScreenAnim"), over the shipped tables and
// the tests' own remote configuration. Time advances in fixed steps. Without the overlay a test answers the
// skill cards itself (CardDesk).

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/RegisterGame.h"
#include "battle/CombatControl.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/standins/FakeDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "game/GameMgr.h"
#include "support/SourceFile.h"
#include "support/World.h"

namespace battletest {

/// Answers "MSG_SHOW_SKILL_CARD" in place of the overlay: records each card and runs its action at
/// once (or keeps it for the test to run with RunPending when `hold` is set).
class CardDesk : public engine::Object, public candrel::MsgAutoCancel {
 public:
  struct Card {
    std::string name, sound;
  };
  CardDesk() {
    candrel::MsgDispatcher::RegisterMsg(this, candrel::MsgNameDefine::MSG_SHOW_SKILL_CARD, &CardDesk::Show);
  }

  bool hold = false;
  std::vector<Card> cards;
  std::vector<std::function<void()>> pending;

  void RunPending() {
    auto actions = std::move(pending);
    pending.clear();
    for (auto& a : actions) a();
  }

 private:
  void Show(const candrel::ParamList& args) {
    const auto* name = candrel::MsgArg<std::string>(args, 0, candrel::MsgNameDefine::MSG_SHOW_SKILL_CARD);
    const auto* sound = candrel::MsgArg<std::string>(args, 1, candrel::MsgNameDefine::MSG_SHOW_SKILL_CARD);
    std::function<void()> action;
    if (const auto* card = candrel::MsgArgIf<candrel::SkillCardAction>(args, 2))
      action = *card;
    else if (const auto* fn =
                 candrel::MsgArg<std::function<void()>>(args, 2, candrel::MsgNameDefine::MSG_SHOW_SKILL_CARD))
      action = *fn;
    cards.push_back({name ? *name : "", sound ? *sound : ""});
    if (!action) return;
    if (hold)
      pending.push_back(std::move(action));
    else
      action();
  }
};

class BattleWorld : public testsupport::World {
 public:
  struct Options {
    uint64_t seed = 1;
    int level = 1;
    bool overlay = false;  // the full-screen overlay answers the skill cards
    int screenWidth = 1080, screenHeight = 1920;
    /// Changes the tests' battle configuration before the strip starts.
    std::function<void(candrel::CommPK_Section&)> configure;
  };

  BattleWorld() : BattleWorld(Options{}) {}
  explicit BattleWorld(Options options) : World(Setup(options)) {
    candrel::DataManager& data = candrel::DataManager::Instance();
    data.SetCurrentLevel(options.level);
    root_ = engine().CreateNode("Battle");
    root_->AddComponent<engine::Canvas>();
    root_->AddComponent<engine::RectTransform>();
    if (auto prefab = engine().resources().LoadPrefab("Anim/CombatScene"))
      engine().Instantiate(*prefab->root, root_);
    if (options.overlay)
      if (auto prefab = engine().resources().LoadPrefab("Anim/FullScreenAnim"))
        engine().Instantiate(*prefab->root, root_);
    Step(0);  // the controller starts: hero restored, the level's enemy placed
  }

  candrel::CombatControl* combat() { return engine().FindObjectOfType<candrel::CombatControl>(); }
  engine::Node* root() { return root_; }

  void Earn(int skillId) {
    candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_ADD_SKILL_TO_STACK, {skillId});
  }

 private:
  static testsupport::WorldSetup Setup(const Options& options) {
    testsupport::WorldSetup s;
    s.seed = options.seed;
    s.screenWidth = options.screenWidth;
    s.screenHeight = options.screenHeight;
    s.configureBattle = options.configure;
    return s;
  }

  engine::Node* root_ = nullptr;
};

}  // namespace battletest
