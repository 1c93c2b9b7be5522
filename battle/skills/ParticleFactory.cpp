/*
 * Turns a particle row into a placed node: the row's prefab is loaded, a parent is chosen by its
 * Target, and a pooled copy is put there. The header's create methods call this first, then attach
 * and initialise the particle component.
 */
#include "battle/skills/ParticleFactory.h"

#include <memory>
#include <string>

#include "battle/tables/ParticleTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/resources/ResourceMgr.h"

namespace candrel {

engine::Node* ParticleFactory::Instantiate(ParticleTemplate* templ, engine::Node* target,
                                           engine::Node* caster) {
  if (templ == nullptr || target == nullptr) return nullptr;
  ResourceMgr* resources = ResourceMgr::GetInstance();
  std::shared_ptr<engine::PrefabAsset> prefab =
      resources != nullptr ? resources->Load<engine::PrefabAsset>(templ->Path(), true) : nullptr;
  if (!prefab || !prefab->root) {
    engine::LogError("particle " + std::to_string(templ->Id()) + ": '" + templ->Path() + "' does not load");
    return nullptr;
  }

  engine::Engine& engine = target->engine();
  const std::string& where = templ->Target();
  // Stays null for an empty Target, or for a "Hero" row without a caster.
  engine::Node* parent = nullptr;
  if (where == "Hero")
    parent = caster;
  else if (where == "Enemy")
    parent = target;
  else if (!where.empty())
    parent = engine.Find(where);

  engine::Node* node = pool_.Take(*prefab->root, parent);
  // ShiftHitParticle adds its offset to this position, so it has to start from zero.
  node->SetLocalPosition({0, 0, 0});
  node->SetLocalEulerAngles({0, 0, 0});
  node->SetLocalScale({1, 1, 1});
  return node;
}

}  // namespace candrel
