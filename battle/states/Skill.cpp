/*
 * Ties an actor's state to a skill object, which does the skill's own work. The constructor gives
 * the skill object its target, row and end callback; EnterState then starts the row's animation
 * and enters the skill, and ticks and the end are passed on. Animation events reach the skill by
 * name: every event is offered to each shoot method, and the row decides which of them acts on it.
 */
#include "battle/states/Skill.h"

#include <string>
#include <utility>

#include "battle/BattleRegistry.h"
#include "battle/actors/Player.h"
#include "battle/skills/SkillBase.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Log.h"

namespace candrel {

Skill::Skill(Player* target, SkillTemplate* templ, engine::SmallFunction<void()> endCallBack)
    : mTarget(target), mSkillTemp(templ) {
  if (templ == nullptr) {
    engine::LogError("Skill: no skill row given");
    return;
  }
  std::string error;
  mObjectSkill = CreateSkill(templ->TypeName(), error);
  if (!mObjectSkill) {
    engine::LogError("Skill: skill " + std::to_string(templ->Id()) + ": " + error);
    return;
  }
  // No shared pointer owns this state while its constructor runs, so Init can use the plain
  // pointer but cannot get a shared or weak one from it.
  mObjectSkill->Init(target, templ, this, std::move(endCallBack));
}

Skill::Skill(Player* target, SkillTemplate* templ, std::unique_ptr<SkillBase> skill,
             engine::SmallFunction<void()> endCallBack)
    : mTarget(target), mSkillTemp(templ), mObjectSkill(std::move(skill)) {
  if (mObjectSkill) mObjectSkill->Init(target, templ, this, std::move(endCallBack));
}

// Defined here because the unique_ptr needs the full SkillBase type to delete it, and the header
// only declares that class.
Skill::~Skill() = default;

Player* Skill::Target() const {
  return mTarget.Get();
}

bool Skill::EnterState(void* obj) {
  // The animation starts first, so EnterSkill already finds its track as CurTrack.
  if (mSkillTemp != nullptr) SetAnimator(mSkillTemp->AnimName(), false, mSkillTemp->PlayTimeScale());
  return mObjectSkill ? mObjectSkill->EnterSkill(obj) : false;
}

// A skill that could not be made ends with its animation, so the machine is never stuck in it.
bool Skill::StateTick(float deltaTime, void* obj) {
  return mObjectSkill ? mObjectSkill->SkillTick(deltaTime, obj) : AnimatorIsFinished();
}

bool Skill::EndState(void* obj) {
  return mObjectSkill ? mObjectSkill->EndSkill(obj) : true;
}

std::span<const StateBase::KeyFrameCallBack> Skill::KeyFrameCallBacks() const {
  // Static because the listener in SetAnimator keeps a span over this table after the call
  // returns.
  static constexpr KeyFrameCallBack kCallBacks[] = {
      {"Shoot", [](StateBase& s, const std::string& e) { static_cast<Skill&>(s).Shoot(e); }},
      {"ShootStart", [](StateBase& s, const std::string& e) { static_cast<Skill&>(s).ShootStart(e); }},
      {"ShootEnd", [](StateBase& s, const std::string& e) { static_cast<Skill&>(s).ShootEnd(e); }},
  };
  return kCallBacks;
}

void Skill::Shoot(const std::string& eventName) {
  // Only an exact match counts; if the row gives two shoot methods the same name, one event
  // triggers both, in table order.
  if (mObjectSkill && mSkillTemp != nullptr && eventName == mSkillTemp->ShootName()) mObjectSkill->Shoot();
}

void Skill::ShootStart(const std::string& eventName) {
  if (mObjectSkill && mSkillTemp != nullptr && eventName == mSkillTemp->ShootStartName())
    mObjectSkill->ShootStart();
}

void Skill::ShootEnd(const std::string& eventName) {
  if (mObjectSkill && mSkillTemp != nullptr && eventName == mSkillTemp->ShootEndName())
    mObjectSkill->ShootEnd();
}

}  // namespace candrel
