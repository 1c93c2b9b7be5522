/*
 * Drives the dog from its entrance to the lick: Init stores what the skill hands over, Start fades
 * the dog in and runs it to the target spot, and Arrive puts the hit state on the target before
 * the dog enters Lick. Init has to come before Start, which reads the template for its sound.
 */
#include "battle/actors/LickDog.h"

#include <memory>
#include <string>
#include <utility>

#include "battle/BattleRegistry.h"
#include "battle/actors/Player.h"
#include "battle/skills/SkillBase.h"
#include "battle/states/Lick.h"
#include "battle/states/StateNames.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/scene2d/Skeleton.h"
#include "engine/time/Tween.h"
#include "framework/audio/SoundManager.h"

namespace candrel {
namespace {
constexpr float kFadeInTime = 0.2f;
constexpr float kRunTime = 1.0f;
}  // namespace

void LickDog::Init(SkillBase* skill, Player* target, SkillTemplate* templ,
                   engine::SmallFunction<void()> callBack) {
  mParentSkill = skill;
  // Taken now because the skill object may be gone by the time Lick needs the caster.
  mCasterNode = skill != nullptr ? skill->CasterNode() : nullptr;
  mTarget = target;
  mTemplate = templ;
  mAfterCallBack = std::move(callBack);
}

SkillBase* LickDog::ParentSkill() const {
  return mParentSkill.Get();
}

Player* LickDog::Target() const {
  return mTarget.Get();
}

void LickDog::Start() {
  // Initialises the state machine directly with Run; ActorBase::Start would begin in Idle.
  mStateMgr->Init(this, StateNames::kRun);
  if (Skeleton() == nullptr) engine::LogError("LickDog: '" + node()->name() + "' has no skeleton");

  if (mTemplate != nullptr) {
    const auto& sounds = mTemplate->EffectSounds();
    // The second sound belongs to the dog, so a list with fewer than two entries plays nothing
    // here.
    if (sounds.size() >= 2) SoundManager::Instance()->PlaySounds(sounds[1]);
  }
  if (engine::SkeletonAnimation* skeleton = Skeleton()) {
    // Starts transparent. Fade and run begin together, so the dog is opaque after 0.2 of its 1.0
    // seconds.
    skeleton->color = engine::Color{1, 1, 1, 0};
    engine::DOFade(skeleton, 1.0f, kFadeInTime);
  }

  engine::Node* lickPos = node()->parent() != nullptr ? node()->parent()->Find("LickPos") : nullptr;
  if (lickPos == nullptr) {
    // Without a place to run to the dog licks where it stands, so the skill still completes.
    engine::LogError("LickDog: no node 'LickPos' under the parent of '" + node()->name() + "'");
    Arrive();
    return;
  }
  engine::Handle<LickDog> self(this);
  // The destination is read once; a LickPos that moves during the run is not followed.
  engine::DOMove(node(), lickPos->position(), kRunTime).OnComplete([self] {
    if (LickDog* dog = self.Get()) dog->Arrive();
  });
}

void LickDog::Arrive() {
  Player* target = Target();
  if (target != nullptr && mTemplate != nullptr) {
    std::string error;
    if (std::shared_ptr<StateBase> hit = CreateHitState(mTemplate->HitedState(), mTemplate, error))
      target->GetStateMgr().ToState(std::move(hit));
    else
      engine::LogError("LickDog: skill " + std::to_string(mTemplate->Id()) + ": " + error);
  }
  // Reached even when no hit state was applied, so that the callback handed to Lick is not lost.
  mStateMgr->ToState(MakeState<Lick>(CasterNode(), target, mTemplate, mAfterCallBack));
}

}  // namespace candrel
