#pragma once
// Damage over time: a component on an effect node that pushes the skill's hit state onto the
// target, strikes it DamageCount times spread over ContinueTime (or the row's HitedTime), calls the
// skill's after-callback once, and fades its graphics out and removes itself.

#include <memory>
#include <string>
#include <vector>

#include "battle/skills/SkillHelpers.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"
#include "engine/time/Tween.h"

namespace engine {
class Graphic;
class Node;
}  // namespace engine

namespace candrel {

class Player;
class SkillBase;
class SkillTemplate;
class StateBase;

class SkillEffect : public engine::Component {
  ENGINE_COMPONENT(SkillEffect)
 public:
  /// Seconds over which the strikes are spread; −1: the row's HitedTime.
  float ContinueTime = -1;

  virtual void Init(SkillBase* skill, Player* target, SkillTemplate* templ,
                    engine::SmallFunction<void()> callBack);
  virtual void OnEnd();

  SkillBase* ParentSkill() const;
  Player* Target() const;
  SkillTemplate* SkillTemp() const { return mSkillTemp; }

  bool IsEnded = false;
  float DamageCount = 0;
  float EveryDamageTime = 0;
  float CurTime = 0;
  engine::TweenRef TweenHited;
  std::shared_ptr<StateBase> HitedState;

  /// Setting "ContinueTime".
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Update() override;
  /// One frame of the strikes (Update calls it once the effect is set up).
  void Step(float deltaTime);
  bool Initialised() const { return mInitialised; }

  engine::Handle<SkillBase> mParentSkill;
  engine::Handle<Player> mTarget;
  SkillTemplate* mSkillTemp = nullptr;
  engine::SmallFunction<void()> mAfterSkillCallBack;
  detail::GraphicHandles mGraphics;
  /// The skill's caster, kept for hit particles of rows that go on the caster after the skill is gone.
  engine::Handle<engine::Node> mCasterNode;
  bool mHasSkill = false;

 private:
  void DestroyEffect();
  bool mInitialised = false;
  bool mHitStatePushed = false;
  bool mDestroying = false;
};

/// A SkillEffect that waits DelayTime seconds (−1: none) before its first frame.
class DelaySkillEffect : public SkillEffect {
  ENGINE_COMPONENT(DelaySkillEffect)
 public:
  float DelayTime = -1;
  float DelayElaspedTime = 0;
  /// Settings "ContinueTime", "DelayTime".
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Update() override;
};

/// Dogs run one after another across the strip to `targetPos`, each switching on its trail.
class DogsRush : public DelaySkillEffect {
  ENGINE_COMPONENT(DogsRush)
 public:
  void Init(SkillBase* skill, Player* target, SkillTemplate* templ,
            engine::SmallFunction<void()> callBack) override;
  /// Settings as DelaySkillEffect plus "targetPos" and "particles": child node names.
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

  engine::Node* targetPos() const;
  engine::Node* particles() const;

 private:
  std::string targetPosPath_ = "targetPos";
  std::string particlesPath_ = "particles";
};

}  // namespace candrel
