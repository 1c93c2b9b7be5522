#pragma once
// Creates particle effect nodes from the particle table's rows, parented by the row's Target, and
// hands out the nodes of skill effects. The nodes come from a pool of copies per resource: an
// effect that ends goes back with Return.

#include <type_traits>

#include "battle/skills/ParticleBase.h"
#include "battle/skills/SkillBase.h"
#include "engine/core/Node.h"
#include "framework/resources/PrefabPool.h"
#include "framework/singletons/Singleton.h"

namespace candrel {

class ParticleFactory : public FrameWork::Singleton<ParticleFactory> {
 public:
  /// The new effect node (its T initialised with the row and no callback), or null when `skill` or
  /// `target` is missing or the row's resource does not load. A "Hero" row goes on the skill's caster.
  template <class T = ParticleBase>
  engine::Node* CreateParticle(ParticleTemplate* templ, engine::Node* target, SkillBase* skill) {
    if (skill == nullptr) return nullptr;
    return CreateParticleFor<T>(templ, target, skill->CasterNode());
  }

  /// The same for a skill that may be gone already: `caster` is the node it was cast from (null:
  /// a "Hero" row gets no parent). Effects that outlive their skill use it.
  template <class T = ParticleBase>
  engine::Node* CreateParticleFor(ParticleTemplate* templ, engine::Node* target, engine::Node* caster) {
    static_assert(std::is_base_of_v<ParticleBase, T>);
    engine::Node* node = Instantiate(templ, target, caster);
    if (node == nullptr) return nullptr;
    T* particle = node->GetComponent<T>();
    if (particle == nullptr) particle = node->AddComponent<T>();
    particle->Init(templ, {});
    return node;
  }

  /// A copy of a skill effect's prefab under `parent`, as Engine::Instantiate would give it, from a
  /// pool of its own; ReturnEffect parks it when the effect is over.
  engine::Node* TakeEffect(const engine::Node& prefab, engine::Node* parent) {
    return effects_.Take(prefab, parent);
  }
  /// Parks a node from TakeEffect; false (nothing done) for any other node.
  bool ReturnEffect(engine::Node* node) { return effects_.Return(node); }
  /// Parks an effect node made here for reuse; false (nothing done) for any other node.
  bool Return(engine::Node* node) { return pool_.Return(node); }
  const PrefabPool& pool() const { return pool_; }

 private:
  /// The row's resource instantiated under the parent its Target names, transform reset; null when
  /// the row or target is missing or the resource does not load.
  engine::Node* Instantiate(ParticleTemplate* templ, engine::Node* target, engine::Node* caster);

  PrefabPool pool_;
  PrefabPool effects_;  // skill effects placed under the target
};

}  // namespace candrel
