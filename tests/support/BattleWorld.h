#pragma once
// The shipped battle strip built from data/: the controller with the hero, the judge and the
// level's enemy, optionally the full-screen overlay ("Scenes/Battle"), over the shipped tables and
// remote configuration. Time advances in fixed steps. Without the overlay a test answers the skill
// cards itself (CardDesk).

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
#include "support/BattleReset.h"
#include "support/SourceFile.h"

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
    const auto* action =
        candrel::MsgArg<std::function<void()>>(args, 2, candrel::MsgNameDefine::MSG_SHOW_SKILL_CARD);
    cards.push_back({name ? *name : "", sound ? *sound : ""});
    if (action == nullptr) return;
    if (hold)
      pending.push_back(*action);
    else
      (*action)();
  }
};

class BattleWorld {
 public:
  struct Options {
    uint64_t seed = 1;
    int level = 1;
    bool overlay = false;  // the full-screen overlay answers the skill cards
    int screenWidth = 1080, screenHeight = 1920;
    /// Changes the shipped battle configuration before the strip starts.
    std::function<void(candrel::CommPK_Section&)> configure;
  };

  BattleWorld() : BattleWorld(Options{}) {}
  explicit BattleWorld(Options options) : engine_(Settings(options)) {
    candrel::RegisterGame(engine_.components());
    std::string error;
    candrel::DataManager& data = candrel::DataManager::Instance();
    data.LoadCommConfig(testsupport::ReadSourceFile("data/server/commonconfig.json"), error);
    if (options.configure) {
      candrel::CommConfigBean config = data.CommConfig();
      auto pk = std::make_shared<candrel::CommPK_Section>(*config.PK_Section);
      options.configure(*pk);
      config.PK_Section = std::move(pk);
      data.SetCommConfig(std::move(config));
    }
    candrel::DataManager::Instance().SetCurrentLevel(options.level);
    candrel::GameMgr::Instance().SetGuideStep(9);
    if (options.overlay) {
      if (auto prefab = engine_.resources().LoadPrefab("Scenes/Battle"))
        root_ = engine_.Instantiate(*prefab->root);
    } else {
      root_ = engine_.CreateNode("Battle");
      root_->AddComponent<engine::Canvas>();
      root_->AddComponent<engine::RectTransform>();
      if (auto prefab = engine_.resources().LoadPrefab("Anim/CombatScene"))
        engine_.Instantiate(*prefab->root, root_);
    }
    Step(0);  // the controller starts: hero restored, the level's enemy placed
  }
  ~BattleWorld() { ResetBattleSingletons(); }

  engine::Engine& engine() { return engine_; }
  engine::FakeDevice& device() { return *device_; }
  candrel::CombatControl* combat() { return engine_.FindObjectOfType<candrel::CombatControl>(); }
  engine::Node* root() { return root_; }

  void Step(float dt) {
    device_->nowUnixMillis += static_cast<int64_t>(dt * 1000.0f + 0.5f);
    engine_.Tick(dt);
  }
  void RunFor(double seconds, float step = 1.0f / 60.0f) {
    for (double left = seconds; left > 1e-9; left -= step)
      Step(left < step ? static_cast<float>(left) : step);
  }
  /// Runs until `done` holds or `limit` seconds pass; true when it held.
  bool RunUntil(const std::function<bool()>& done, double limit, float step = 1.0f / 60.0f) {
    for (double t = 0; t < limit; t += step) {
      if (done()) return true;
      Step(step);
    }
    return done();
  }
  void Earn(int skillId) {
    candrel::MsgDispatcher::SendMsg(nullptr, candrel::MsgNameDefine::MSG_ADD_SKILL_TO_STACK, {skillId});
  }

 private:
  engine::EngineSettings Settings(const Options& options) {
    ResetBattleSingletons();
    engine::EngineSettings s;
    s.dataRoot = std::filesystem::path(CANDREL_SOURCE_DIR) / "data";
    s.seed = options.seed;
    auto device = std::make_unique<engine::FakeDevice>();
    device->screenWidth = options.screenWidth;
    device->screenHeight = options.screenHeight;
    device_ = device.get();
    s.device = std::move(device);
    return s;
  }

  engine::FakeDevice* device_ = nullptr;
  engine::Engine engine_;
  engine::Node* root_ = nullptr;
};

}  // namespace battletest
