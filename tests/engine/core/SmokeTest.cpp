/*
 * Checks that running 1.0 in steps of 0.25 counts four frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

TEST(EngineSmoke, TicksFrames) {
  engine::Engine engine;
  engine.RunFor(1.0, 0.25f);
  EXPECT_EQ(engine.time().frameCount, 4u);
}
