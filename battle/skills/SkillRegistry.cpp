// Skill classes by the name the skill table's TypeName gives them.

#include <functional>
#include <map>
#include <string>

#include "battle/BattleRegistry.h"
#include "battle/skills/DelayNormalAttack.h"
#include "battle/skills/EffectSkill.h"
#include "battle/skills/LickSkill.h"
#include "battle/skills/NormalAttack.h"
#include "battle/skills/ParticleSkill.h"
#include "battle/skills/RabbitSkill.h"
#include "battle/skills/RemoteAttack.h"

namespace candrel {
namespace {

using SkillFactory = std::function<std::unique_ptr<SkillBase>()>;

// Gives every class the same signature with a base-class pointer as result, so that one map type
// can hold all the makers.
template <class T>
std::unique_ptr<SkillBase> Make() {
  return std::make_unique<T>();
}

// Built on the first call, so no other static's initialisation order matters. The transparent
// std::less<> lets find take a string_view without building a string.
const std::map<std::string, SkillFactory, std::less<>>& SkillFactories() {
  static const std::map<std::string, SkillFactory, std::less<>> factories = {
      {"NormalAttack", Make<NormalAttack>}, {"DelayNormalAttack", Make<DelayNormalAttack>},
      {"RemoteAttack", Make<RemoteAttack>}, {"ParticleSkill", Make<ParticleSkill>},
      {"EffectSkill", Make<EffectSkill>},   {"LickSkill", Make<LickSkill>},
      {"RabbitSkill", Make<RabbitSkill>},
  };
  return factories;
}

}  // namespace

// The match is exact and case-sensitive. Each hit makes a new object that the caller owns and
// leaves `error` untouched; a miss fills `error` and returns null.
std::unique_ptr<SkillBase> CreateSkill(std::string_view typeName, std::string& error) {
  const auto& factories = SkillFactories();
  const auto it = factories.find(typeName);
  if (it == factories.end()) {
    error = "no skill class named '" + std::string(typeName) + "'";
    return nullptr;
  }
  return it->second();
}

}  // namespace candrel
