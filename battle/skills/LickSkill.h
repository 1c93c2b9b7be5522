#pragma once
// A skill class, made by name from the skill table's TypeName (BattleRegistry.h).

#include "battle/skills/SkillBase.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
}  // namespace engine

namespace candrel {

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

}  // namespace candrel
