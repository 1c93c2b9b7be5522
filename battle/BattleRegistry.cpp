#include "battle/BattleRegistry.h"

#include "battle/ActorBase.h"
#include "battle/BloodFly.h"
#include "battle/BloodSlider.h"
#include "battle/CombatControl.h"
#include "battle/FullScreenAnim.h"
#include "battle/LickDog.h"
#include "battle/ParticleBase.h"
#include "battle/Player.h"
#include "battle/SkillEffect.h"
#include "board/BoardRegistry.h"
#include "engine/Resources.h"

namespace candrel {

void RegisterBattleComponents(engine::ComponentRegistry& registry) {
  RegisterBoardComponents(registry);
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
