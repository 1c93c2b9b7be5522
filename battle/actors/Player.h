#pragma once
// The hero and every enemy: an actor with health, its row of the enemy table, a skeleton and a
// health bar. Lowering CurHp shows a flying damage number; health is not clamped.

#include <cstdint>
#include <string>

#include "battle/actors/ActorBase.h"
#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"

namespace candrel {

class BloodSlider;
class EnemyTemplate;

class Player : public ActorBase {
  ENGINE_COMPONENT(Player)
 public:
  /// Stores the row, MaxHp = the row's MaxHp(), then CurHp = MaxHp through the property.
  void Init(EnemyTemplate* templ);

  std::int32_t CurHp() const { return mCurHp; }
  /// A drop shows the difference as a damage number; the bar shows value ÷ MaxHp.
  void SetCurHp(std::int32_t value);
  std::int32_t MaxHp() const { return mMaxHp; }
  EnemyTemplate* Template() const { return mTemplate; }

  /// Casts skill `skillId` (INT32_MIN: the first own skill) on `target`; `mustDo` forces it past a
  /// busy state. Does nothing (and never calls `afterSkill`) for a skill the actor does not own.
  void DoSkill(Player* target, std::int32_t skillId, engine::SmallFunction<void()> afterSkill, bool mustDo);

  /// The health bar: set by SetBlood, else the BloodSlider at the "blood" path (looked up when first
  /// needed); null when none.
  BloodSlider* Blood() const;
  void SetBlood(BloodSlider* b);

  /// Settings "skeleton" and "blood": paths of the skeleton's and the health bar's nodes below the
  /// actor's node (empty: the actor's own node / none).
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Start() override;

 private:
  mutable engine::Handle<BloodSlider> blood;
  std::string bloodPath_;
  std::int32_t mCurHp = 0;
  std::int32_t mMaxHp = 0;
  EnemyTemplate* mTemplate = nullptr;
};

}  // namespace candrel
