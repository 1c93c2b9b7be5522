// A skill object dies when its caster leaves the Skill state, which may happen while something it
// started is still running: what runs later is bound to what outlives the step and captures values
// and weak handles, never a bare `this`.

#include "battle/skills/LickSkill.h"

#include <string>
#include <vector>

#include "battle/actors/LickDog.h"
#include "battle/actors/Player.h"
#include "battle/skills/ParticleFactory.h"
#include "battle/skills/SkillHelpers.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"

namespace candrel {
namespace {

constexpr float kBoneFadeTime = 0.2f;

/// Entry `index` (from 0) of a list column, or empty.
const std::string& Entry(const std::vector<std::string>& list, size_t index) {
  static const std::string kNone;
  return index < list.size() ? list[index] : kNone;
}

// A placed effect goes back to the effect pool; anything else is destroyed.
void Dispose(engine::Node* node) {
  if (!ParticleFactory::Instance().ReturnEffect(node)) node->engine().Destroy(node);
}

void FadeOutAndDispose(engine::Node* node, float seconds) {
  auto* graphic = node->GetComponent<engine::Graphic>();
  if (graphic == nullptr) {
    Dispose(node);
    return;
  }
  engine::DOFade(graphic, 0.0f, seconds).OnComplete([handle = engine::Handle<engine::Node>(node)] {
    if (engine::Node* n = handle.Get()) Dispose(n);
  });
}

}  // namespace

using detail::PlaceEffect;
using detail::SkillName;

bool LickSkill::EnterSkill(void* /*obj*/) {
  ShowStartEffect();
  if (mTemplate != nullptr) PlaySkillSound(Entry(mTemplate->SkillSounds(), 0));
  return true;
}

void LickSkill::ShootStart() {
  Player* target = Target();
  if (target == nullptr || mTemplate == nullptr) return;
  mBone = PlaceEffect(*this, Entry(mTemplate->GetEffectPath(), 1), *target);
  PlaySkillSound(Entry(mTemplate->EffectSounds(), 0));
}

void LickSkill::Shoot() {
  Player* target = Target();
  if (target == nullptr || mTemplate == nullptr) return;
  // Runs when the dog has faded out, long after this skill is gone.
  auto done = [callBack = mAfterSkillCallBack, bone = mBone] {
    if (callBack) callBack();
    if (engine::Node* b = bone.Get()) FadeOutAndDispose(b, kBoneFadeTime);
  };
  const std::string& path = Entry(mTemplate->GetEffectPath(), 0);
  engine::Node* node = PlaceEffect(*this, path, *target);
  // The dog runs up behind the enemy it licks: drawn before it, not over it.
  if (node != nullptr && node->parent() == target->node()->parent())
    node->SetSiblingIndex(target->node()->GetSiblingIndex());
  engine::Node* dogNode = node != nullptr ? node->Find("Dog") : nullptr;
  LickDog* dog = dogNode != nullptr ? dogNode->GetComponent<LickDog>() : nullptr;
  if (dog != nullptr) {
    dog->Init(this, target, mTemplate, done);
  } else {
    // No dog will call back: end the exchange here rather than stall the battle.
    if (node != nullptr)
      engine::LogError(SkillName(*this) + ": effect '" + path + "' has no LickDog on \"Dog\"");
    done();
  }
  PlaySkillSound(Entry(mTemplate->SkillSounds(), 1));
}

bool LickSkill::EndSkill(void* /*obj*/) {
  return true;
}

}  // namespace candrel
