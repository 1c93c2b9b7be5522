// The game-wide tap guard read against the device's clock, which the test sets by hand.

#include "framework/util/GameUtils.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/standins/FakeDevice.h"
#include "support/ProcessReset.h"

namespace {

using candrel::GameUtils;

TEST(GameUtils, ATapWithin400MsOfTheLastAcceptedOneIsRefusedAndDoesNotRestartTheWait) {
  testsupport::ProcessReset reset;
  engine::EngineSettings settings;
  auto device = std::make_unique<engine::FakeDevice>();
  engine::FakeDevice* clock = device.get();
  settings.device = std::move(device);
  engine::Engine engine(std::move(settings));
  const int64_t start = clock->nowUnixMillis;
  struct Step {
    int64_t at;  // ms after the first tap
    bool fast;
  } steps[] = {
      {0, false},    // the first tap passes
      {399, true},   // too soon
      {400, false},  // 400 ms after the accepted tap, not after the refused one
      {401, true},  {799, true},
      {800, false}, {100, false},  // the clock went back: the guard does not lock the player out
  };
  for (const Step& s : steps) {
    clock->nowUnixMillis = start + s.at;
    EXPECT_EQ(GameUtils::IsFastClick(), s.fast) << "at " << s.at << " ms";
  }
}

}  // namespace
