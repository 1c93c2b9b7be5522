#pragma once
// The battle tests' world: an engine over the shipped data folder with the battle's components
// registered, the tests' own remote configuration loaded, the process state reset before and after
// each test, the engine's random seeded, and a canvas root under which actors are
// built. Actors get an in-memory skeleton (kTestSkeleton) whose lengths and event times the tests
// can rely on, and the shipped health bar "HpFrame" (with "RedBagPos" and "HitedEffPos").
//
//   Player* hero = MakePlayer("Hero", "Player", 1);     // the hero stands under a node "Player"
//   Player* enemy = MakePlayer("Slime", "Enemy", 2);
//   Step(0.5);                                           // 30 frames of 1/60 s

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/RegisterGame.h"
#include "battle/actors/Player.h"
#include "battle/display/BloodSlider.h"
#include "battle/tables/EnemyTemplateMgr.h"
#include "battle/tables/ParticleTemplateMgr.h"
#include "battle/tables/SkillTemplateMgr.h"
#include "battle/tables/StateTemplateMgr.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/scene2d/Skeleton.h"
#include "engine/ui/Canvas.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/singletons/ProcessState.h"
#include "framework/tables/TemplateMgr.h"
#include "game/GameMgr.h"
#include "support/LogCapture.h"
#include "support/SourceFile.h"
#include "support/World.h"

namespace battletest {

/// Every animation an actor's states and the shipped skills play, with the event names of the skill
/// table (shoot_start, shoot, shoot_end).
inline constexpr const char* kTestSkeleton = R"({
  "size": [200, 240],
  "animations": {
    "idle1": {"duration": 1.0, "pose": "idle"},
    "idle2": {"duration": 1.5, "pose": "idle"},
    "attack": {"duration": 0.8, "pose": "strike", "events": [
      {"name": "shoot_start", "time": 0.2}, {"name": "shoot", "time": 0.35}, {"name": "shoot_end", "time": 0.6}]},
    "cast": {"duration": 1.0, "pose": "strike", "events": [{"name": "shoot", "time": 0.5}]},
    "call": {"duration": 1.0, "pose": "strike", "events": [
      {"name": "shoot_start", "time": 0.2}, {"name": "shoot", "time": 0.5}]},
    "hit": {"duration": 0.6, "pose": "hit"},
    "stun": {"duration": 0.8, "pose": "stun"},
    "win": {"duration": 1.2, "pose": "cheer"},
    "death": {"duration": 1.0, "pose": "death"},
    "run": {"duration": 0.5, "pose": "run"},
    "lick": {"duration": 0.5, "pose": "lick"}
  }
})";

inline constexpr float kFrame = 1.0f / 60.0f;

class BattleFixture : public testing::Test {
 protected:
  BattleFixture() {
    ResetSingletons();
    engine::EngineSettings settings;
    settings.dataRoot = std::filesystem::path(CANDREL_SOURCE_DIR) / "data";
    engine = std::make_unique<engine::Engine>(std::move(settings));
    engine->random().Seed(7);
    candrel::RegisterGame(engine->components());

    std::string error;
    EXPECT_TRUE(candrel::DataManager::Instance().LoadCommConfig(testsupport::FixtureCommonConfig(), error))
        << error;

    engine::JsonValue doc;
    EXPECT_TRUE(engine::ParseJson(kTestSkeleton, doc, error)) << error;
    skeletonData = engine::SkeletonData::Parse(doc, error);
    EXPECT_NE(skeletonData, nullptr) << error;

    canvas = engine->CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }

  ~BattleFixture() override {
    engine.reset();
    ResetSingletons();
  }

  static void ResetSingletons() { candrel::ProcessState::ResetAll(); }

  /// The node named `name` directly under the canvas, made when absent.
  engine::Node* Group(const std::string& name) {
    for (size_t i = 0; i < canvas->childCount(); ++i)
      if (canvas->GetChild(i)->name() == name) return canvas->GetChild(i);
    return canvas->AddChild(name);
  }

  /// A node `name` under the group `parentName` ("Player" for the hero) carrying a
  /// SkeletonAnimation over kTestSkeleton, a Player initialised with `row` (none when null) and
  /// the shipped health bar as child "HpFrame". The actor starts on the next Step.
  candrel::Player* MakePlayer(const std::string& name, const std::string& parentName,
                              candrel::EnemyTemplate* row) {
    engine::Node* node = Group(parentName)->AddChild(name);
    node->AddComponent<engine::SkeletonAnimation>()->SetData(skeletonData);
    auto* player = node->AddComponent<candrel::Player>();
    if (auto prefab = engine->resources().LoadPrefab("Prefabs/Battle/HpFrame"); prefab && prefab->root) {
      engine::Node* frame = engine->Instantiate(*prefab->root, node);
      frame->SetName("HpFrame");
      player->SetBlood(frame->GetComponent<candrel::BloodSlider>());
    } else {
      ADD_FAILURE() << "the shipped health bar Prefabs/Battle/HpFrame does not load";
    }
    if (row != nullptr) player->Init(row);
    return player;
  }
  candrel::Player* MakePlayer(const std::string& name, const std::string& parentName, int enemyId) {
    candrel::EnemyTemplate* row = candrel::EnemyTemplateMgr::Instance().FindItemById(enemyId);
    EXPECT_NE(row, nullptr) << "no enemy row " << enemyId;
    return MakePlayer(name, parentName, row);
  }

  /// Ticks the engine in frames of 1/60 s for `seconds` (the last frame may be shorter).
  void Step(double seconds) { engine->RunFor(seconds, kFrame); }

  testsupport::LogCapture logs;  // outlives the engine, whose teardown may still log
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<const engine::SkeletonData> skeletonData;
  engine::Node* canvas = nullptr;
};

}  // namespace battletest
