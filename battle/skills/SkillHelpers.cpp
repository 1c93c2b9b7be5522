// What the skill classes share: the blow of the melee and remote attacks, and effect placing.
//
// A skill object dies when its caster leaves the Skill state, which may happen while something it
// started is still running: what runs later is bound to what outlives the step and captures values
// and weak handles, never a bare `this`.

#include "battle/skills/SkillHelpers.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleRegistry.h"
#include "battle/actors/HitShake.h"
#include "battle/actors/Player.h"
#include "battle/skills/ParticleFactory.h"
#include "battle/skills/SkillBase.h"
#include "battle/states/StateBase.h"
#include "battle/states/StateMgr.h"
#include "battle/states/StateNames.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Tween.h"
#include "framework/resources/ResourceMgr.h"
#include "services/SdkManager.h"

namespace candrel::detail {
namespace {

/// Shakes the target out and back (HitShake.h); the slot holds the running leg and is cleared when
/// the return ends. The skill may be gone by then: only the move back still runs.
void Shake(SkillBase& skill, ShakeSlot slot, engine::Node* target) {
  engine::Handle<SkillBase> self(&skill);
  engine::Handle<engine::Node> node(target);
  slot(skill) = HitShakeOut(target).OnComplete([self, slot, node] {
    engine::TweenRef back = HitShakeBack(node.Get());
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
    if (type == StateNames::kHited || type == StateNames::kStuned) return;
  }
  std::string error;
  std::shared_ptr<StateBase> state = CreateHitState(row->HitedState(), row, error);
  if (!state) {
    engine::LogError(SkillName(skill) + ": " + error);
    return;
  }
  target.GetStateMgr().ToState(std::move(state));
}

}  // namespace

std::string SkillName(const SkillBase& skill) {
  return skill.Template() != nullptr ? "skill " + std::to_string(skill.Template()->Id()) : "skill";
}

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
    SdkManager::Instance().vibrator(SdkManager::kShortVibrationMs);
    const std::vector<std::string>& sounds = row->EffectSounds();
    if (!sounds.empty()) {
      const int pick = target->node()->engine().random().Range(0, static_cast<int>(sounds.size()));
      PlaySkillSound(sounds[static_cast<size_t>(pick)]);
    }
  } else {
    PlaySkillSound(row->EffectSound());
    PlaySkillSound(row->HitedSound());
    SdkManager::Instance().vibrator(SdkManager::kShortVibrationMs);
  }
  PushHitState(skill, *target);
}

engine::Node* PlaceEffect(const SkillBase& skill, const std::string& path, Player& target) {
  ResourceMgr* resources = ResourceMgr::GetInstance();
  std::shared_ptr<engine::PrefabAsset> prefab =
      resources != nullptr ? resources->Load<engine::PrefabAsset>(path, true) : nullptr;
  if (!prefab || !prefab->root) {
    engine::LogError(SkillName(skill) + ": effect '" + path + "' does not load");
    return nullptr;
  }
  engine::Node* node = ParticleFactory::Instance().TakeEffect(*prefab->root, target.node()->parent());
  node->SetLocalPosition({0, 0, 0});
  return node;
}

}  // namespace candrel::detail
