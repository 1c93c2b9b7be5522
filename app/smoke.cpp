// The headless engine smoke program: ticks an engine with a tween, timers and a routine for two
// simulated seconds and prints what fired.
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/time/Routine.h"

namespace {

engine::Routine Countdown(int from) {
  for (int i = from; i > 0; --i) {
    std::printf("[%.3f] routine: %d\n", engine::Engine::Current()->time().time, i);
    co_await engine::WaitForSeconds(0.5);
  }
  std::printf("[%.3f] routine: done\n", engine::Engine::Current()->time().time);
}

}  // namespace

int main() {
  engine::Engine engine;
  engine::Node* node = engine.CreateNode("Smoke");
  engine.scheduler().After(node, 0.25,
                           [&] { std::printf("[%.3f] timer: after 0.25 s\n", engine.time().time); });
  int beats = 0;
  engine.scheduler().Every(node, 0.4,
                           [&] { std::printf("[%.3f] timer: beat %d\n", engine.time().time, ++beats); });
  engine.routines().Start(node, Countdown(3));
  engine.RunFor(2.0, 1.0f / 60.0f);
  std::printf("[%.3f] frames: %llu\n", engine.time().time,
              static_cast<unsigned long long>(engine.time().frameCount));
  return 0;
}
