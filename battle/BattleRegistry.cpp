/*
 * Adds the battle's component classes, from the actors and skill effects to the controller, to the
 * registry the caller passes in. Nothing is created here and no state is kept; a new battle
 * component that scenes should carry needs its own line in this list.
 */
#include "battle/BattleRegistry.h"

#include "battle/CombatControl.h"
#include "battle/actors/ActorBase.h"
#include "battle/actors/LickDog.h"
#include "battle/actors/Player.h"
#include "battle/display/BloodFly.h"
#include "battle/display/BloodSlider.h"
#include "battle/display/FullScreenAnim.h"
#include "battle/skills/ParticleBase.h"
#include "battle/skills/SkillEffect.h"
#include "engine/data/Resources.h"

namespace candrel {

void RegisterBattleComponents(engine::ComponentRegistry& registry) {
  registry.Register<ActorBase>();
  registry.Register<Player>();
  registry.Register<LickDog>();
  registry.Register<SkillEffect>();
  registry.Register<DelaySkillEffect>();
  registry.Register<DogsRush>();
  registry.Register<ParticleBase>();
  registry.Register<BloodSlider>();
  registry.Register<BloodFly>();
  registry.Register<FullScreenAnim>();
  registry.Register<CombatControl>();
}

}  // namespace candrel
