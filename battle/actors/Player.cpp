/*
 * Gives an actor its table row, health and skills. Init binds the row and fills the health,
 * SetCurHp keeps the bar in step with each change, and DoSkill turns a skill request into a Skill
 * state on the actor's state machine.
 */
#include "battle/actors/Player.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "battle/display/BloodSlider.h"
#include "battle/states/Skill.h"
#include "battle/states/StateNames.h"
#include "battle/tables/EnemyTemplate.h"
#include "battle/tables/SkillTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"

namespace candrel {

void Player::Init(EnemyTemplate* templ) {
  mTemplate = templ;
  if (templ == nullptr) {
    engine::LogError("Player.Init: no enemy row for '" +
                     (node() != nullptr ? node()->name() : std::string()) + "'");
    return;
  }
  // The maximum is set first because SetCurHp divides by it.
  mMaxHp = templ->MaxHp();
  SetCurHp(mMaxHp);
}

void Player::SetCurHp(std::int32_t value) {
  BloodSlider* bar = Blood();
  // Only a loss shows a flying number: from 100 to 70 with a maximum of 100, the bar gets 30 and
  // then 0.7. Health that rises just moves the bar.
  if (value < mCurHp && bar != nullptr) {
    // Computed wide: a drop across the whole 32-bit range still shows a (capped) number.
    const std::int64_t drop = static_cast<std::int64_t>(mCurHp) - value;
    bar->FlyBlood(
        static_cast<std::int32_t>(std::min<std::int64_t>(drop, std::numeric_limits<std::int32_t>::max())));
  }
  mCurHp = value;
  // No maximum (a row without health) shows an empty bar rather than a division by zero.
  if (bar != nullptr)
    bar->SetPercentage(mMaxHp != 0 ? static_cast<float>(value) / static_cast<float>(mMaxHp) : 0.0f);
}

// On an early return afterSkill is not called, so a caller waiting for it hears nothing.
void Player::DoSkill(Player* target, std::int32_t skillId, engine::SmallFunction<void()> afterSkill,
                     bool mustDo) {
  if (mTemplate == nullptr) {
    engine::LogError("Player.DoSkill: '" + node()->name() + "' has no enemy row");
    return;
  }
  SkillTemplate* skill = nullptr;
  // The minimum int32 stands for "the first own skill"; any other id must be among the row's own
  // skill ids.
  if (skillId == std::numeric_limits<std::int32_t>::min()) {
    const auto& own = mTemplate->GetOwnSkills();
    if (own.empty()) return;
    skill = own.front();
  } else {
    const auto& ids = mTemplate->GetOwnSkillId();
    if (std::find(ids.begin(), ids.end(), skillId) == ids.end()) return;
    skill = mTemplate->GetSkillById(skillId);
  }
  if (skill == nullptr) return;

  auto state = MakeState<Skill>(target, skill, std::move(afterSkill));
  // Checked before any state change, so the actor stays in its current state.
  if (state->ObjectSkill() == nullptr) return;  // the skill class is unknown (logged by the state)
  // Without mustDo the state machine decides on the request; with it, an actor that is not idle is
  // forced into the skill.
  if (!mustDo) {
    mStateMgr->ToState(state);
  } else if (const StateBase* current = mStateMgr->CurState();
             current != nullptr && current->StateType() == StateNames::kIdle) {
    mStateMgr->ToState(state);
  } else {
    mStateMgr->ForceToState(state);
  }
}

BloodSlider* Player::Blood() const {
  // The found bar is cached, while a failed search is repeated on the next call. This lets Init
  // work before Start.
  if (BloodSlider* b = blood.Get()) return b;
  if (bloodPath_.empty() || node() == nullptr) return nullptr;
  if (engine::Node* n = node()->Find(bloodPath_)) blood = n->GetComponent<BloodSlider>();
  return blood.Get();
}

void Player::SetBlood(BloodSlider* b) {
  blood = b;
}

bool Player::Configure(const engine::JsonValue& settings, std::string& error) {
  return ActorBase::Configure(settings, error) &&
         engine::settings::String(settings, "blood", bloodPath_, error);
}

void Player::Start() {
  ActorBase::Start();
  // An empty path means an actor without a bar, which is no error.
  if (!bloodPath_.empty() && Blood() == nullptr)
    engine::LogError("Player: '" + node()->name() + "' has no health bar at '" + bloodPath_ + "'");
}

}  // namespace candrel
