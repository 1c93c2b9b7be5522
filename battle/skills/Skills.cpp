// The skill classes. A skill object dies when its caster leaves the Skill state, which may happen
// while a shake, a delayed dash or a dog it started is still running. So everything that runs later
// is bound to a node or effect that outlives the step (the caster, the target, the bone) and
// captures values and weak handles, never a bare `this`.

#include "battle/skills/Skills.h"

#include <string>

#include "battle/BattleRegistry.h"
#include "battle/actors/LickDog.h"
#include "battle/actors/Player.h"
#include "battle/display/BloodSlider.h"
#include "battle/skills/ParticleFactory.h"
#include "battle/skills/SkillEffect.h"
#include "battle/states/StateMgr.h"
#include "battle/states/States.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/scene2d/Skeleton.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "framework/resources/ResourceMgr.h"
#include "services/SdkManager.h"

namespace candrel {
namespace {

constexpr int kVibrateMs = 15;
constexpr float kShakeTime = 0.1f;
constexpr float kDelayedDashWait = 0.15f;
constexpr float kDelayedDashTime = 0.01f;
constexpr float kBoneFadeTime = 0.2f;
const engine::Vec3 kShakeOffset{-10, 0, 0};

/// Where a skill keeps the handle of the shake it started (each class has its own field).
using ShakeSlot = engine::TweenRef& (*)(SkillBase&);

std::string SkillName(const SkillBase& skill) {
  return skill.Template() != nullptr ? "skill " + std::to_string(skill.Template()->Id()) : "skill";
}

/// Moves the target out to (−10, 0, 0) and back to the origin; the slot holds the running move and
/// is cleared when the return ends. The skill may be gone by then: only the move back still runs.
void Shake(SkillBase& skill, ShakeSlot slot, engine::Node* target) {
  engine::Handle<SkillBase> self(&skill);
  engine::Handle<engine::Node> node(target);
  slot(skill) = engine::DOLocalMove(target, kShakeOffset, kShakeTime).OnComplete([self, slot, node] {
    engine::TweenRef back = engine::DOLocalMove(node.Get(), {0, 0, 0}, kShakeTime);
    SkillBase* owner = self.Get();
    if (owner == nullptr) return;
    slot(*owner) = back;
    back.OnComplete([self, slot] {
      if (SkillBase* s = self.Get()) slot(*s) = {};
    });
  });
}

/// Pushes the row's hit state onto the target unless it is already reeling from a hit.
void PushHitState(const SkillBase& skill, Player& target) {
  SkillTemplate* row = skill.Template();
  if (const StateBase* current = target.GetStateMgr().CurState()) {
    const std::string_view type = current->StateType();
    if (type == "Hited" || type == "Stuned") return;
  }
  std::string error;
  std::shared_ptr<StateBase> state = CreateHitState(row->HitedState(), row, error);
  if (!state) {
    engine::LogError(SkillName(skill) + ": " + error);
    return;
  }
  target.GetStateMgr().ToState(std::move(state));
}

/// One blow on the target. A remote blow vibrates first and plays one effect sound drawn at random,
/// and no hit sound.
void Strike(SkillBase& skill, ShakeSlot slot, bool remote) {
  Player* target = skill.Target();
  SkillTemplate* row = skill.Template();
  if (target == nullptr || row == nullptr) return;
  slot(skill).Kill();
  target->SetCurHp(target->CurHp() - row->EveryDamage());
  Shake(skill, slot, target->node());
  skill.ShowHitEffect();
  skill.ShowShootEffect();
  if (remote) {
    SdkManager::Instance().vibrator(kVibrateMs);
    const std::vector<std::string>& sounds = row->EffectSounds();
    if (!sounds.empty()) {
      const int pick = target->node()->engine().random().Range(0, static_cast<int>(sounds.size()));
      PlaySkillSound(sounds[static_cast<size_t>(pick)]);
    }
  } else {
    PlaySkillSound(row->EffectSound());
    PlaySkillSound(row->HitedSound());
    SdkManager::Instance().vibrator(kVibrateMs);
  }
  PushHitState(skill, *target);
}

/// Entry `index` (from 0) of a list column, or empty.
std::string Entry(const std::vector<std::string>& list, size_t index) {
  return index < list.size() ? list[index] : std::string();
}

/// The resource `path` placed under the target's parent at the local origin; null (logged) when
/// it does not load.
engine::Node* PlaceEffect(const SkillBase& skill, const std::string& path, Player& target) {
  ResourceMgr* resources = ResourceMgr::GetInstance();
  std::shared_ptr<engine::PrefabAsset> prefab =
      resources != nullptr ? resources->Load<engine::PrefabAsset>(path, true) : nullptr;
  if (!prefab || !prefab->root) {
    engine::LogError(SkillName(skill) + ": effect '" + path + "' does not load");
    return nullptr;
  }
  engine::Node* node = target.node()->engine().Instantiate(*prefab->root, target.node()->parent());
  node->SetLocalPosition({0, 0, 0});
  return node;
}

void FadeOutAndDestroy(engine::Node* node, float seconds) {
  auto* graphic = node->GetComponent<engine::Graphic>();
  if (graphic == nullptr) {
    node->engine().Destroy(node);
    return;
  }
  engine::DOFade(graphic, 0.0f, seconds).OnComplete([handle = engine::Handle<engine::Node>(node)] {
    if (engine::Node* n = handle.Get()) n->engine().Destroy(n);
  });
}

}  // namespace

// NormalAttack

const std::vector<engine::Handle<engine::Graphic>>& NormalAttack::HpFrameImgs() {
  if (mHpFrameCollected) return mHpFrameImgs;
  engine::Node* caster = CasterNode();
  if (caster == nullptr) return mHpFrameImgs;
  mHpFrameCollected = true;
  if (engine::Node* frame = caster->Find("HpFrame"))
    for (engine::Image* image : frame->GetComponentsInChildren<engine::Image>())
      mHpFrameImgs.emplace_back(image);
  return mHpFrameImgs;
}

bool NormalAttack::EnterSkill(void* /*obj*/) {
  for (const auto& image : HpFrameImgs()) engine::DOFade(image.Get(), 0.0f, cMoveTime);
  ShowStartEffect();
  return true;
}

void NormalAttack::ShootStart() {
  engine::Node* caster = CasterNode();
  Player* target = Target();
  if (caster != nullptr && target != nullptr && mTemplate != nullptr) {
    mMyPos = caster->position();
    engine::DOMoveX(caster, target->node()->position().x + mTemplate->DisWithTarget(), cMoveTime);
  }
  if (mTemplate != nullptr) PlaySkillSound(mTemplate->SkillSound());
}

void NormalAttack::Shoot() {
  Strike(
      *this, [](SkillBase& s) -> engine::TweenRef& { return static_cast<NormalAttack&>(s).TweenHited; },
      false);
}

void NormalAttack::ShootEnd() {
  if (engine::Node* caster = CasterNode()) engine::DOMoveX(caster, mMyPos.x, cMoveTime);
  if (mTemplate != nullptr) PlaySkillSound(mTemplate->SkillSound());
}

bool NormalAttack::EndSkill(void* /*obj*/) {
  for (const auto& image : HpFrameImgs()) engine::DOFade(image.Get(), 1.0f, cMoveTime);
  if (mAfterSkillCallBack) mAfterSkillCallBack();
  return true;
}

// DelayNormalAttack: the waits are bound to the caster, whose dash back must happen even when the
// skill has ended in the meantime.

void DelayNormalAttack::ShootStart() {
  engine::Node* caster = CasterNode();
  if (caster == nullptr || mTemplate == nullptr) return;
  mMyPos = caster->position();
  engine::Handle<engine::Node> casterHandle(caster);
  engine::Handle<Player> target = mTarget;
  caster->engine().scheduler().After(
      caster, kDelayedDashWait,
      [casterHandle, target, offset = mTemplate->DisWithTarget(), sound = mTemplate->SkillSound()] {
        if (Player* t = target.Get())
          engine::DOMoveX(casterHandle.Get(), t->node()->position().x + offset, kDelayedDashTime);
        PlaySkillSound(sound);
      });
}

void DelayNormalAttack::ShootEnd() {
  engine::Node* caster = CasterNode();
  if (caster == nullptr || mTemplate == nullptr) return;
  engine::Handle<engine::Node> casterHandle(caster);
  caster->engine().scheduler().After(caster, kDelayedDashWait,
                                     [casterHandle, x = mMyPos.x, sound = mTemplate->SkillSound()] {
                                       engine::DOMoveX(casterHandle.Get(), x, kDelayedDashTime);
                                       PlaySkillSound(sound);
                                     });
}

// RemoteAttack

bool RemoteAttack::EnterSkill(void* /*obj*/) {
  ShowStartEffect();
  return true;
}

void RemoteAttack::Shoot() {
  Strike(
      *this, [](SkillBase& s) -> engine::TweenRef& { return static_cast<RemoteAttack&>(s).TweenHited; },
      true);
}

bool RemoteAttack::EndSkill(void* /*obj*/) {
  if (mAfterSkillCallBack) mAfterSkillCallBack();
  return true;
}

// ParticleSkill

bool ParticleSkill::EnterSkill(void* /*obj*/) {
  ShowStartEffect();
  if (mTemplate != nullptr) PlaySkillSound(mTemplate->SkillSound());
  return true;
}

void ParticleSkill::Shoot() {
  Player* target = Target();
  if (target == nullptr || mTemplate == nullptr) return;
  // A copy: the row rebuilds this list on every call.
  const std::vector<ParticleTemplate*> rows = mTemplate->EffectParticles();
  for (ParticleTemplate* row : rows) {
    engine::Node* node = ParticleFactory::Instance().CreateParticle<ParticleBase>(row, target->node(), this);
    if (node == nullptr) continue;
    auto* effect = node->GetComponent<DelaySkillEffect>();
    if (effect == nullptr) effect = node->AddComponent<DelaySkillEffect>();
    effect->Init(this, target, mTemplate, mAfterSkillCallBack);
    engine::DOMove(node, target->node()->position(), 0.5f);
  }
}

bool ParticleSkill::EndSkill(void* /*obj*/) {
  return true;
}

// EffectSkill

bool EffectSkill::EnterSkill(void* /*obj*/) {
  ShowStartEffect();
  if (mTemplate != nullptr) PlaySkillSound(mTemplate->SkillSound());
  return true;
}

void EffectSkill::Shoot() {
  Player* target = Target();
  if (target == nullptr || mTemplate == nullptr) return;
  engine::Node* node = PlaceEffect(*this, mTemplate->EffectPath(), *target);
  SkillEffect* effect = node != nullptr ? node->GetComponent<SkillEffect>() : nullptr;
  if (effect != nullptr) {
    effect->Init(this, target, mTemplate, mAfterSkillCallBack);
  } else {
    // Nothing will strike or call back: end the exchange here rather than stall the battle.
    if (node != nullptr)
      engine::LogError(SkillName(*this) + ": effect '" + mTemplate->EffectPath() + "' has no SkillEffect");
    if (mAfterSkillCallBack) mAfterSkillCallBack();
  }
  ShowShootEffect();
}

bool EffectSkill::EndSkill(void* /*obj*/) {
  return true;
}

// LickSkill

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
    if (engine::Node* b = bone.Get()) FadeOutAndDestroy(b, kBoneFadeTime);
  };
  const std::string path = Entry(mTemplate->GetEffectPath(), 0);
  engine::Node* node = PlaceEffect(*this, path, *target);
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

// RabbitSkill

bool RabbitSkill::EnterSkill(void* /*obj*/) {
  return true;
}

void RabbitSkill::Shoot() {
  engine::LogError("你大爷");
}

bool RabbitSkill::EndSkill(void* /*obj*/) {
  return true;
}

}  // namespace candrel
