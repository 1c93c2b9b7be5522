#pragma once
// The eight states of the battle's actors. Hit states (Hited, Stuned) are made by class name with
// the striking skill's row as their only argument (see BattleRegistry.h).

#include <cstdint>
#include <functional>
#include <memory>

#include "battle/states/StateBase.h"
#include "engine/core/Object.h"
#include "engine/time/Tween.h"

namespace candrel {

class Player;
class SkillBase;
class SkillTemplate;

/// Plays idle variant "1" six times, then "2" once, and repeats (re-entered in place each cycle).
class Idle : public StateBase {
 public:
  static constexpr std::int32_t cMaxCycleCount = 5;
  std::string_view StateType() const override { return "Idle"; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;
  bool ChangeSameState(std::shared_ptr<StateBase>& newState) override;
  std::int32_t CycleCount() const { return mCycleCount; }
  void SetCycleCount(std::int32_t count) { mCycleCount = count; }

 private:
  std::int32_t mCycleCount = 0;
};

/// Loops its animation until another state replaces it.
class Run : public StateBase {
 public:
  std::string_view StateType() const override { return "Run"; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;
};

/// Runs a skill object (SkillBase) made by the row's TypeName; its key-frames drive the skill.
class Skill : public StateBase {
 public:
  /// Fails (logged; ObjectSkill() null) when TypeName names no skill class.
  Skill(Player* target, SkillTemplate* templ, std::function<void()> endCallBack);
  /// Runs a skill object made by the caller instead of one made by TypeName.
  Skill(Player* target, SkillTemplate* templ, std::unique_ptr<SkillBase> skill,
        std::function<void()> endCallBack);
  ~Skill() override;
  std::string_view StateType() const override { return "Skill"; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;
  std::vector<KeyFrameCallBack> KeyFrameCallBacks() const override;

  void Shoot(const std::string& eventName);
  void ShootStart(const std::string& eventName);
  void ShootEnd(const std::string& eventName);

  SkillBase* ObjectSkill() const { return mObjectSkill.get(); }
  SkillTemplate* SkillTemp() const { return mSkillTemp; }
  Player* Target() const;

 private:
  engine::Handle<Player> mTarget;
  SkillTemplate* mSkillTemp = nullptr;
  std::unique_ptr<SkillBase> mObjectSkill;
};

/// A dog licking its target: one damage per interval, then it fades out and calls back.
class Lick : public StateBase {
 public:
  Lick(SkillBase* skill, Player* target, SkillTemplate* templ, std::function<void()> afterCallBack);
  std::string_view StateType() const override { return "Lick"; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;

  engine::TweenRef TweenHited;  // the running shake of the target, or a dead handle
  float DamageCount = 0;
  float EveryDamageTime = 0;
  float ElaspedTime = 0;
  float DelayTime = 0;
  bool IsStart = false;

 private:
  /// Moves the target's node to `localPosition` as TweenHited, cleared when it arrives.
  void MoveTarget(Player* target, engine::Vec3 localPosition);

  engine::Handle<SkillBase> mParentSkill;
  engine::Handle<Player> mTarget;
  SkillTemplate* mSkillTemp = nullptr;
  std::function<void()> mAfterCallBack;
};

/// Struck: the pose is held at mid-animation for the row's HitedTime less half the animation.
class Hited : public StateBase {
 public:
  explicit Hited(SkillTemplate* templ);
  std::string_view StateType() const override { return "Hited"; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;

  bool IsContinued = false;

 private:
  SkillTemplate* mSkillTemp;
  float mCurrentTime = 0;
  float mAllTime = 0.5f;
  float mHitedTime = 3;
};

/// Dazed for the row's HitedTime, animation looping.
class Stuned : public StateBase {
 public:
  explicit Stuned(SkillTemplate* templ);
  std::string_view StateType() const override { return "Stuned"; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;

  bool AddRedPackage = false;

 private:
  SkillTemplate* mSkillTemp;
  float mCurrentTime = 0;
};

/// Plays its animation once and stays until replaced; EndState calls the callback.
class Death : public StateBase {
 public:
  explicit Death(std::function<void()> endCallBack = {});
  std::string_view StateType() const override { return "Death"; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;
  std::function<void()>& AfterWinCallBack() { return mAfterWinCallBack; }

 private:
  std::function<void()> mAfterWinCallBack;
};

/// The hero's and the judge's cheer; the hero's tells the judge and, at its end, shows the win.
class Win : public StateBase {
 public:
  explicit Win(std::function<void()> endCallBack = {});
  std::string_view StateType() const override { return "Win"; }
  bool EnterState(void* obj) override;
  bool StateTick(float deltaTime, void* obj) override;
  bool EndState(void* obj) override;

 private:
  std::function<void()> mAfterWinCallBack;
  float mAllTime = 0.5f;
  bool mPlayedSound = false;
};

}  // namespace candrel
