#pragma once
// A dog sent by the lick skill: fades in, runs to the target's "LickPos", pushes the hit state on
// the target, licks it (the Lick state) and fades out, then calls back.

#include <string>

#include "battle/actors/ActorBase.h"
#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"

namespace candrel {

class Player;
class SkillBase;
class SkillTemplate;

class LickDog : public ActorBase {
  ENGINE_COMPONENT(LickDog)
 public:
  /// Stores the four values and the skill's caster node; call before the dog starts.
  void Init(SkillBase* skill, Player* target, SkillTemplate* templ, engine::SmallFunction<void()> callBack);

  /// The skill that sent the dog: gone once its caster has left the Skill state, before the dog
  /// licks. What the lick needs of it is kept apart (CasterNode).
  SkillBase* ParentSkill() const;
  /// The node the skill was cast from, kept from Init; null once that node is gone.
  engine::Node* CasterNode() const { return mCasterNode.Get(); }
  SkillTemplate* Template() const { return mTemplate; }
  Player* Target() const;
  const engine::SmallFunction<void()>& AfterCallBack() const { return mAfterCallBack; }

 protected:
  /// Fades in, runs to "LickPos" under its parent, then strikes and licks (default state Run).
  void Start() override;

 private:
  void Arrive();

  engine::Handle<SkillBase> mParentSkill;
  engine::Handle<engine::Node> mCasterNode;
  SkillTemplate* mTemplate = nullptr;
  engine::Handle<Player> mTarget;
  engine::SmallFunction<void()> mAfterCallBack;
};

}  // namespace candrel
