#pragma once
// The clocks of one frame, set by Engine::Tick. Game time is scaled by `timeScale`; real time is
// not. Both are the sums of the frames' steps, so a test that ticks fixed steps sees exact times.

#include <cstdint>

namespace engine {

struct Time {
  double time = 0;                  // game time since start, scaled
  double unscaledTime = 0;          // real time since start
  double realtimeSinceStartup = 0;  // the same clock as unscaledTime
  float deltaTime = 0;              // this frame's game-time step
  float unscaledDeltaTime = 0;      // this frame's real-time step
  float timeScale = 1;
  uint64_t frameCount = 0;
};

}  // namespace engine
