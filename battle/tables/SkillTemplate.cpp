/*
 * Turns the text cells of a skill row into lists, linked rows and damage numbers, mostly on first
 * use. The getters return references into the template's own caches, so callers hold no copies. A
 * strike's damage goes from EveryDamage to DamageSection, which asks Parent for the owning enemy
 * row and prefers that row's configuration over the skill's Damage cell.
 */
#include "battle/tables/SkillTemplate.h"

#include <algorithm>
#include <limits>

#include "battle/tables/EnemyTemplate.h"
#include "battle/tables/EnemyTemplateMgr.h"
#include "battle/tables/ParticleTemplateMgr.h"
#include "battle/tables/TableText.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/GameMgr.h"

namespace candrel {

namespace {

const std::vector<std::string>& SplitOnce(std::optional<std::vector<std::string>>& cache,
                                          std::string_view text) {
  // The optional records that the split was done, so a later change to the cell's text would not
  // show here.
  if (!cache) cache = SplitText(text);
  return *cache;
}

// The rows the id list names, looked up afresh on every call into `out` (whose storage is kept);
// the list itself is split once.
void ParticlesOf(std::optional<std::vector<std::int32_t>>& ids, std::string_view text,
                 std::vector<ParticleTemplate*>& out) {
  if (!ids) {
    ids.emplace();
    // Entries that are not integers are dropped silently: "3,x,5" gives 3 and 5. If none is valid,
    // the list is empty but still counts as split.
    for (const std::string& entry : SplitText(text))
      if (std::optional<std::int32_t> id = ParseInt32(entry)) ids->push_back(*id);
  }
  out.clear();
  for (const std::int32_t id : *ids) out.push_back(ParticleTemplateMgr::Instance().FindItemById(id));
}

engine::Random& DamageRandom() {
  // Outside a running engine (tools) the draws still need a generator.
  static engine::Random fallback;
  // Asked for on each draw, so the numbers come from whichever engine is current at that moment.
  engine::Engine* current = engine::Engine::Current();
  return current != nullptr ? current->random() : fallback;
}

}  // namespace

const PropertyTable& SkillTemplate::Properties() {
  static const PropertyTable table = TemplateColumns<SkillTemplate>({
      CANDREL_PROPERTY(SkillTemplate, TypeName),         CANDREL_PROPERTY(SkillTemplate, Name),
      CANDREL_PROPERTY(SkillTemplate, SkillCardName),    CANDREL_PROPERTY(SkillTemplate, SkillCardSound),
      CANDREL_PROPERTY(SkillTemplate, AnimName),         CANDREL_PROPERTY(SkillTemplate, PlayTimeScale),
      CANDREL_PROPERTY(SkillTemplate, ShootName),        CANDREL_PROPERTY(SkillTemplate, ShootStartName),
      CANDREL_PROPERTY(SkillTemplate, ShootEndName),     CANDREL_PROPERTY(SkillTemplate, DisWithTarget),
      CANDREL_PROPERTY(SkillTemplate, Description),      CANDREL_PROPERTY(SkillTemplate, Damage),
      CANDREL_PROPERTY(SkillTemplate, DamageCount),      CANDREL_PROPERTY(SkillTemplate, HitedState),
      CANDREL_PROPERTY(SkillTemplate, HitedTime),        CANDREL_PROPERTY(SkillTemplate, IconPath),
      CANDREL_PROPERTY(SkillTemplate, EffectPath),       CANDREL_PROPERTY(SkillTemplate, StartParticleId),
      CANDREL_PROPERTY(SkillTemplate, EffectParticleId), CANDREL_PROPERTY(SkillTemplate, HitedParticleId),
      CANDREL_PROPERTY(SkillTemplate, SkillSound),       CANDREL_PROPERTY(SkillTemplate, EffectSound),
      CANDREL_PROPERTY(SkillTemplate, HitedSound),
  });
  return table;
}

std::vector<std::string> SkillTemplate::GetAudiosName(std::string_view listSound) {
  return SplitText(listSound);
}

const std::vector<std::string>& SkillTemplate::SkillSounds() {
  return SplitOnce(mSkillSounds, mSkillSound);
}
const std::vector<std::string>& SkillTemplate::EffectSounds() {
  return SplitOnce(mEffectSounds, mEffectSound);
}
const std::vector<std::string>& SkillTemplate::HitedSounds() {
  return SplitOnce(mHitedSounds, mHitedSound);
}
const std::vector<std::string>& SkillTemplate::GetEffectPath() {
  return SplitOnce(mEffectsPath, mEffectPath);
}

const std::vector<ParticleTemplate*>& SkillTemplate::StartParticles() {
  // Emptiness is the test for "not built yet", so a row without ids repeats a cheap pass over an
  // empty id list. A list holding only nulls counts as built and is not looked up again.
  if (mStartParticles.empty()) ParticlesOf(mStartParticleIds, mStartParticleId, mStartParticles);
  return mStartParticles;
}

const std::vector<ParticleTemplate*>& SkillTemplate::EffectParticles() {
  // Refills the same vector, so a reference from an earlier call shows the new contents and
  // iterators into it must not be kept across calls.
  ParticlesOf(mEffectParticleIds, mEffectParticleId, mEffectParticles);
  return mEffectParticles;
}

ParticleTemplate* SkillTemplate::GetHitedParticle() {
  if (mHitedParticle == nullptr)
    mHitedParticle = ParticleTemplateMgr::Instance().FindItemById(mHitedParticleId);
  return mHitedParticle;
}

EnemyTemplate* SkillTemplate::Parent() {
  // An id above the signed 32-bit maximum cannot be searched for and leaves the parent null, which
  // sends DamageSection to the Damage cell. A failed search is repeated on the next call.
  if (mParent == nullptr && mId <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
    mParent = EnemyTemplateMgr::Instance().FindEnemyBySkillId(static_cast<std::int32_t>(mId));
  return mParent;
}

const std::vector<std::int32_t>& SkillTemplate::DamageSection() {
  if (mDamageSection) return *mDamageSection;
  if (EnemyTemplate* parent = Parent())
    if (const CommRole* config = parent->EnemyConfig()) {
      // The list is copied, so it no longer depends on the configuration's lifetime. An empty
      // configured list is kept too and hides the Damage cell, making EveryDamage return 1.
      mDamageSection = config->attack_blood;
      return *mDamageSection;
    }
  if (!mTableDamage) {
    mTableDamage.emplace();
    for (const std::string& entry : SplitText(mDamage))
      if (std::optional<std::int32_t> value = ParseInt32(entry)) mTableDamage->push_back(*value);
  }
  return *mTableDamage;
}

std::int32_t SkillTemplate::EveryDamage() {
  // Tested first, so the tutorial neither reads a damage list nor uses up a random number.
  if (GameMgr::Instance().IsGuide) return 99999;
  const std::vector<std::int32_t>& section = DamageSection();
  if (section.empty()) return 1;
  if (section.size() == 1) return section[0];
  // Reversed bounds are bad data; draw between them anyway rather than fail mid-battle.
  const std::int32_t lo = std::min(section[0], section[1]);
  const std::int32_t hi = std::max(section[0], section[1]);
  if (hi == std::numeric_limits<std::int32_t>::max()) return DamageRandom().Range(lo, hi);
  // Range leaves out its upper bound, hence the added one: "5,9" calls Range(5, 10) and draws 5 to
  // 9. The line above handles the largest integer separately because adding one would overflow.
  return DamageRandom().Range(lo, hi + 1);
}

}  // namespace candrel
