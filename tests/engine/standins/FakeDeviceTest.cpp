#include "engine/standins/FakeDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"

namespace {

struct ClockWorld {
  ClockWorld() : engine(Settings()) { device->FollowEngineTime(engine.time()); }
  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    auto d = std::make_unique<engine::FakeDevice>();
    device = d.get();
    s.device = std::move(d);
    return s;
  }
  engine::FakeDevice* device = nullptr;
  engine::Engine engine;
};

TEST(FollowingClock, StaysOnEngineTimeOverAnHourOfSixtiethSecondFrames) {
  ClockWorld w;
  const int64_t start = w.device->NowUnixMillis();
  constexpr int kFrames = 60 * 60 * 60;
  constexpr float kStep = 1.0f / 60.0f;
  for (int frame = 1; frame <= kFrames; ++frame) {
    w.engine.Tick(kStep);
    const double elapsed = static_cast<double>(w.device->NowUnixMillis() - start);
    // The steps taken, to the nearest millisecond: no rounding adds up from frame to frame.
    ASSERT_LE(std::abs(elapsed - frame * static_cast<double>(kStep) * 1000.0), 0.5) << "frame " << frame;
    // And so within a millisecond of the game's clock; 17 ms per frame would be 1 ms fast at frame 3.
    ASSERT_LT(std::abs(elapsed - frame * 1000.0 / 60.0), 1.0) << "frame " << frame;
  }
  EXPECT_EQ(w.device->NowUnixMillis() - start, 3'600'000);
}

TEST(FollowingClock, ReadsTheNewTimeInsideTheFrameAndKeepsJumpsATestMakes) {
  ClockWorld w;
  const int64_t start = w.device->NowUnixMillis();
  w.engine.RunFor(0.25, 0.05f);
  EXPECT_EQ(w.device->NowUnixMillis() - start, 250);
  w.device->nowUnixMillis += 3'600'000;  // the player comes back an hour later
  w.engine.Tick(0.1f);
  EXPECT_EQ(w.device->NowUnixMillis() - start, 3'600'350);
  w.engine.SetTimeScale(0);  // a paused game still lets device time run
  w.engine.Tick(0.5f);
  EXPECT_EQ(w.device->NowUnixMillis() - start, 3'600'850);
}

TEST(FollowingClock, AnUnfollowedDeviceKeepsItsFixedInstant) {
  engine::FakeDevice device;
  const int64_t fixed = device.NowUnixMillis();
  engine::Engine engine;
  engine.RunFor(1.0);
  EXPECT_EQ(device.NowUnixMillis(), fixed);
}

TEST(FakeZone, OffsetChangesApplyFromTheirInstantOnAndTheOffsetNowFollowsTheClock) {
  engine::FakeDevice device;
  device.utcOffsetSeconds = 3600;
  device.offsetChanges = {{1'000, 7200}, {2'000, 3600}};
  EXPECT_EQ(device.UtcOffsetSecondsAt(999), 3600);
  EXPECT_EQ(device.UtcOffsetSecondsAt(1'000), 7200);
  EXPECT_EQ(device.UtcOffsetSecondsAt(1'999), 7200);
  EXPECT_EQ(device.UtcOffsetSecondsAt(2'000), 3600);
  device.nowUnixMillis = 1'500'000;
  EXPECT_EQ(device.UtcOffsetSeconds(), 7200);
  device.nowUnixMillis = -1;  // a millisecond before the epoch belongs to second −1
  device.offsetChanges = {{0, 0}};
  EXPECT_EQ(device.UtcOffsetSeconds(), 3600);
}

}  // namespace
