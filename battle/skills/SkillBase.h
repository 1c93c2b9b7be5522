#pragma once
// What an actor does inside its Skill state: moves the caster, spawns effects, strikes the target.
// A skill lives for one stay of its caster in the Skill state; the effects it spawns outlive it. A
// skill is an engine Object: timers and tweens it binds to itself die with it.

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"
#include "engine/time/BlockPool.h"

namespace engine {
class Node;
}  // namespace engine

namespace candrel {

class ActorBase;
class Player;
class Skill;
class SkillTemplate;

/// Plays an effect sound once at full volume; an empty name plays nothing.
void PlaySkillSound(std::string_view name);
/// Moves a new hit particle by a whole offset drawn from −50 to 19 on x and from −50 to 49 on y.
void ShiftHitParticle(engine::Node* particle);

class SkillBase : public engine::Object {
 public:
  ~SkillBase() override = default;

  // Every cast makes one: skills come from the engine's block lists, not the heap.
  static void* operator new(std::size_t size) { return engine::blockpool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    engine::blockpool::Free(block, size);
  }

  /// Stores the four values.
  virtual void Init(Player* target, SkillTemplate* templ, Skill* baseState,
                    engine::SmallFunction<void()> callBack);
  virtual bool EnterSkill(void* obj) = 0;
  /// Default: the caster's skill animation has finished.
  virtual bool SkillTick(float deltaTime, void* obj);
  virtual bool EndSkill(void* obj) = 0;
  virtual void Shoot() {}
  virtual void ShootStart() {}
  virtual void ShootEnd() {}
  /// One particle per StartParticles row, at the target, for this skill.
  virtual void ShowStartEffect();
  /// The same with EffectParticles.
  virtual void ShowShootEffect();
  /// The hit particle at the target's "HpFrame/HitedEffPos", shifted by a random whole offset.
  virtual void ShowHitEffect();

  Player* Target() const;
  SkillTemplate* Template() const { return mTemplate; }
  Skill* BaseState() const { return mBaseState; }
  /// The caster: the base state's machine's actor.
  ActorBase* Caster() const;
  engine::Node* CasterNode() const;
  const engine::SmallFunction<void()>& AfterSkillCallBack() const { return mAfterSkillCallBack; }

 protected:
  engine::Handle<Player> mTarget;
  SkillTemplate* mTemplate = nullptr;
  Skill* mBaseState = nullptr;
  engine::SmallFunction<void()> mAfterSkillCallBack;
};

}  // namespace candrel
