#pragma once
// The seven skill classes, made by name from the skill table's TypeName (BattleRegistry.h).

#include <vector>

#include "battle/skills/SkillBase.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/time/Tween.h"

namespace engine {
class Graphic;
class Node;
}  // namespace engine

namespace candrel {

/// Dashes to the target, strikes, dashes back; hides the caster's health frame meanwhile.
class NormalAttack : public SkillBase {
 public:
  static constexpr float cMoveTime = 0.1f;
  bool EnterSkill(void* obj) override;
  bool EndSkill(void* obj) override;
  void Shoot() override;
  void ShootStart() override;
  void ShootEnd() override;

 protected:
  /// The caster's health-frame images ("HpFrame" and below), collected once.
  const std::vector<engine::Handle<engine::Graphic>>& HpFrameImgs();

  engine::Vec3 mMyPos;
  engine::TweenRef TweenHited;
  std::vector<engine::Handle<engine::Graphic>> mHpFrameImgs;
  bool mHpFrameCollected = false;
};

/// NormalAttack whose dashes wait 0.15 s and take 0.01 s.
class DelayNormalAttack : public NormalAttack {
 public:
  void ShootStart() override;
  void ShootEnd() override;
};

/// Strikes from where the caster stands, with a random effect sound.
class RemoteAttack : public SkillBase {
 public:
  bool EnterSkill(void* obj) override;
  bool EndSkill(void* obj) override;
  void Shoot() override;

 protected:
  engine::TweenRef TweenHited;
};

/// Launches effect particles that carry a DelaySkillEffect; the effect calls back.
class ParticleSkill : public SkillBase {
 public:
  bool EnterSkill(void* obj) override;
  bool EndSkill(void* obj) override;
  void Shoot() override;
};

/// Places the EffectPath effect with its SkillEffect; the effect calls back.
class EffectSkill : public SkillBase {
 public:
  bool EnterSkill(void* obj) override;
  bool EndSkill(void* obj) override;
  void Shoot() override;
};

/// Places a bone, sends a dog (LickDog); the dog calls back.
class LickSkill : public SkillBase {
 public:
  bool EnterSkill(void* obj) override;
  bool EndSkill(void* obj) override;
  void ShootStart() override;
  void Shoot() override;
  engine::Node* Bone() const { return mBone.Get(); }

 private:
  engine::Handle<engine::Node> mBone;
};

/// Never calls back: not for an actor the battle controller drives.
class RabbitSkill : public SkillBase {
 public:
  bool EnterSkill(void* obj) override;
  bool EndSkill(void* obj) override;
  void Shoot() override;
};

}  // namespace candrel
