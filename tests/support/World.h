#pragma once
// What every game test world is built on: the process state reset before and after, one engine over
// the shipped data folder (with test documents laid over it when asked) with the game's types
// registered, a fake device whose clock follows engine time, and the remote configuration loaded.
// Time advances in fixed steps.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/RegisterGame.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/standins/FakeDevice.h"
#include "game/GameMgr.h"
#include "support/DataOverlay.h"
#include "support/ProcessReset.h"
#include "support/SourceFile.h"

namespace testsupport {

/// The tests' own remote configuration (tests/fixtures/server/commonconfig.json).
inline std::string FixtureCommonConfig() {
  return ReadSourceFile("tests/fixtures/server/commonconfig.json");
}

/// The shipped deployment settings (data/settings.json) in Config, as the game starts with them.
inline void UseShippedSettings() {
  candrel::GameSettings settings;
  std::string error;
  EXPECT_TRUE(candrel::LayGameSettings(ReadSourceFile("data/settings.json"), "settings", settings, error))
      << error;
  EXPECT_EQ(candrel::Config::Instance().SetSettings(settings), "");
}

/// The remote configuration the game ships with.
inline std::string ShippedCommonConfig() {
  return ReadSourceFile("data/server/commonconfig.json");
}

struct WorldSetup {
  uint64_t seed = 1;
  int screenWidth = 1080, screenHeight = 1920;
  int guideStep = 9;  // 9 and above: the tutorial is over
  /// The remote configuration document; empty: none arrives.
  std::string commonConfig = FixtureCommonConfig();
  /// Test documents of tests/fixtures/ laid over the shipped data, e.g. "Levels/1.json".
  std::vector<std::string> fixtures;
  /// Changes the loaded battle configuration before the scenes start.
  std::function<void(candrel::CommPK_Section&)> configureBattle;
};

class World {
 public:
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  engine::Engine& engine() { return engine_; }
  engine::FakeDevice& device() { return *device_; }

  void Step(float dt) { engine_.Tick(dt); }
  void RunFor(double seconds, float step = 1.0f / 60.0f) { engine_.RunFor(seconds, step); }
  /// Runs until `done` holds or `limit` seconds pass; true when it held.
  bool RunUntil(const std::function<bool()>& done, double limit, float step = 1.0f / 60.0f) {
    for (double t = 0; t < limit; t += step) {
      if (done()) return true;
      Step(step);
    }
    return done();
  }

 protected:
  explicit World(const WorldSetup& setup) : overlay_(Overlay(setup)), engine_(Settings(setup)) {
    candrel::RegisterGame(engine_.components());
    device_->FollowEngineTime(engine_.time());
    std::string error;
    if (!setup.commonConfig.empty() &&
        !candrel::DataManager::Instance().LoadCommConfig(setup.commonConfig, error))
      ADD_FAILURE() << "the world's configuration does not load: " << error;
    if (setup.configureBattle) ConfigureBattle(setup.configureBattle);
    candrel::GameMgr::Instance().SetGuideStep(setup.guideStep);
  }
  ~World() = default;

 private:
  static void ConfigureBattle(const std::function<void(candrel::CommPK_Section&)>& configure) {
    candrel::DataManager& data = candrel::DataManager::Instance();
    candrel::CommConfigBean config = data.CommConfig();
    if (config.PK_Section == nullptr) {
      ADD_FAILURE() << "the world's configuration has no battle section to change";
      return;
    }
    auto pk = std::make_shared<candrel::CommPK_Section>(*config.PK_Section);
    configure(*pk);
    config.PK_Section = std::move(pk);
    data.SetCommConfig(std::move(config));
  }
  static std::unique_ptr<DataOverlay> Overlay(const WorldSetup& setup) {
    if (setup.fixtures.empty()) return nullptr;
    auto overlay = std::make_unique<DataOverlay>();
    for (const std::string& fixture : setup.fixtures) overlay->CopyFixture(fixture);
    return overlay;
  }
  engine::EngineSettings Settings(const WorldSetup& setup) {
    engine::EngineSettings s;
    s.dataRoot = overlay_ != nullptr ? overlay_->path() : ShippedData();
    s.seed = setup.seed;
    auto device = std::make_unique<engine::FakeDevice>();
    device->screenWidth = setup.screenWidth;
    device->screenHeight = setup.screenHeight;
    device_ = device.get();
    s.device = std::move(device);
    return s;
  }

  ProcessReset reset_;
  std::unique_ptr<DataOverlay> overlay_;
  engine::FakeDevice* device_ = nullptr;
  engine::Engine engine_;
};

}  // namespace testsupport
