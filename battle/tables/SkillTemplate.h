#pragma once
// One row of "Templates/skills": a hero or enemy skill. Split lists and linked rows are computed on
// first use and kept; EffectParticles is rebuilt on every call, and the damage list taken from the
// Damage column is not kept, so a remote configuration that arrives later still takes over.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tables/TemplateBase.h"

namespace candrel {

class EnemyTemplate;
class ParticleTemplate;

class SkillTemplate : public TemplateBase {
 public:
  /// Skill class name: NormalAttack, DelayNormalAttack, RemoteAttack, ParticleSkill, EffectSkill,
  /// LickSkill or RabbitSkill.
  CANDREL_RECORD_PROPERTY(std::string, TypeName);
  CANDREL_RECORD_PROPERTY(std::string, Name);
  /// Skill card animation; never empty, the skill starts when it completes.
  CANDREL_RECORD_PROPERTY(std::string, SkillCardName);
  CANDREL_RECORD_PROPERTY(std::string, SkillCardSound);
  /// The caster's animation, played once at PlayTimeScale.
  CANDREL_RECORD_PROPERTY(std::string, AnimName);
  CANDREL_RECORD_PROPERTY(float, PlayTimeScale);
  /// Animation event names for Shoot, ShootStart and ShootEnd.
  CANDREL_RECORD_PROPERTY(std::string, ShootName);
  CANDREL_RECORD_PROPERTY(std::string, ShootStartName);
  CANDREL_RECORD_PROPERTY(std::string, ShootEndName);
  /// Horizontal offset from the target's x where a dashing caster stops.
  CANDREL_RECORD_PROPERTY(float, DisWithTarget);
  CANDREL_RECORD_PROPERTY(std::string, Description);
  /// "a" (fixed) or "a,b" (drawn from a to b inclusive), used without a remote configuration.
  CANDREL_RECORD_PROPERTY(std::string, Damage);
  /// Strikes of a damage-over-time effect or a lick; at least 1.
  CANDREL_RECORD_PROPERTY(std::int32_t, DamageCount);
  /// State class pushed onto the target: Hited or Stuned.
  CANDREL_RECORD_PROPERTY(std::string, HitedState);
  /// Seconds the hit state lasts and, by default, the span of an effect's strikes.
  CANDREL_RECORD_PROPERTY(float, HitedTime);
  CANDREL_RECORD_PROPERTY(std::string, IconPath);
  /// Effect node resource; for LickSkill "dog,bone".
  CANDREL_RECORD_PROPERTY(std::string, EffectPath);
  CANDREL_RECORD_PROPERTY(std::string, StartParticleId);
  CANDREL_RECORD_PROPERTY(std::string, EffectParticleId);
  /// Particle on the target at each strike; 0 or an unknown id means none.
  CANDREL_RECORD_PROPERTY(std::int32_t, HitedParticleId);
  CANDREL_RECORD_PROPERTY(std::string, SkillSound);
  CANDREL_RECORD_PROPERTY(std::string, EffectSound);
  CANDREL_RECORD_PROPERTY(std::string, HitedSound);

  static const PropertyTable& Properties();

  /// `listSound` split at ",", untrimmed.
  static std::vector<std::string> GetAudiosName(std::string_view listSound);
  const std::vector<std::string>& SkillSounds();
  const std::vector<std::string>& EffectSounds();
  const std::vector<std::string>& HitedSounds();
  /// EffectPath split at ",".
  const std::vector<std::string>& GetEffectPath();

  /// The particle rows of StartParticleId's integer entries, in order (null for an unknown id);
  /// kept once not empty.
  const std::vector<ParticleTemplate*>& StartParticles();
  /// As StartParticles for EffectParticleId, rebuilt on every call.
  const std::vector<ParticleTemplate*>& EffectParticles();
  /// The HitedParticleId row, or null; kept once found.
  ParticleTemplate* GetHitedParticle();

  /// The first enemy row listing this skill, or null; kept once found.
  EnemyTemplate* Parent();
  /// The parent's configured attack_blood (kept once found), otherwise Damage's integer entries
  /// (read once: the table row does not change, while a configuration may still arrive). Empty when
  /// neither gives any. The reference stays valid while the template lives.
  const std::vector<std::int32_t>& DamageSection();
  /// The damage of one strike, drawn anew on each call: 99999 in the tutorial; 1 without a damage
  /// list; its single value; or a whole number from its first to its second value inclusive.
  std::int32_t EveryDamage();

 private:
  EnemyTemplate* mParent = nullptr;
  std::optional<std::vector<std::int32_t>> mDamageSection;
  std::optional<std::vector<std::int32_t>> mTableDamage;  // Damage's entries, split once
  std::vector<ParticleTemplate*> mStartParticles;
  std::vector<ParticleTemplate*> mEffectParticles;
  std::optional<std::vector<std::int32_t>> mStartParticleIds, mEffectParticleIds;  // split once
  std::optional<std::vector<std::string>> mSkillSounds;
  std::optional<std::vector<std::string>> mEffectSounds;
  std::optional<std::vector<std::string>> mHitedSounds;
  std::optional<std::vector<std::string>> mEffectsPath;
  ParticleTemplate* mHitedParticle = nullptr;
};

}  // namespace candrel
