#pragma once
// The battle strip with exchanges running back to back, for the benchmarks: the enemy cannot fall,
// and a skill is earned whenever the stack is empty (outside the measured frames).

#include "battle/CombatControl.h"
#include "support/BattleWorld.h"

namespace benchsupport {

class BusyBattle {
 public:
  BusyBattle() : world_(Options()) {
    for (int i = 0; i < 12000; ++i) {  // warm-up: every skill class has run, the pools and logs have grown
      KeepBusy();
      world_.Step(kFrame);
    }
  }

  /// Earns the next skill when none waits; call before each measured frame.
  void KeepBusy() {
    if (world_.combat()->SkillStack().empty()) world_.Earn(1 + nextSkill_++ % 5);
  }
  void Step() { world_.Step(kFrame); }
  battletest::BattleWorld& world() { return world_; }

 private:
  static constexpr float kFrame = 1.0f / 60.0f;
  static battletest::BattleWorld::Options Options() {
    battletest::BattleWorld::Options o;
    o.overlay = true;
    o.configure = [](candrel::CommPK_Section& pk) {
      for (candrel::CommRole& role : pk.enemies) role.total_blood = 1000000000;
    };
    return o;
  }

  battletest::BattleWorld world_;
  int nextSkill_ = 0;
};

}  // namespace benchsupport
