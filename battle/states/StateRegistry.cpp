// The state classes by name, as the tables name them. Each entry says how the class is built: from
// a skill row (the hit states), from nothing (the classes that can be an actor's default), or only
// by code with its own arguments (Skill, Lick, Death, Win), which the tables may not name.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "battle/BattleRegistry.h"
#include "battle/states/Hited.h"
#include "battle/states/Idle.h"
#include "battle/states/Run.h"
#include "battle/states/StateNames.h"
#include "battle/states/Stuned.h"

namespace candrel {
namespace {

struct StateClass {
  std::string_view name;
  std::shared_ptr<StateBase> (*fromRow)(SkillTemplate* templ);
  std::shared_ptr<StateBase> (*fromNothing)();
};

constexpr std::array kStateClasses = {
    StateClass{StateNames::kIdle, nullptr, []() -> std::shared_ptr<StateBase> { return MakeState<Idle>(); }},
    StateClass{StateNames::kRun, nullptr, []() -> std::shared_ptr<StateBase> { return MakeState<Run>(); }},
    StateClass{StateNames::kSkill, nullptr, nullptr},
    StateClass{StateNames::kLick, nullptr, nullptr},
    StateClass{StateNames::kHited,
               [](SkillTemplate* t) -> std::shared_ptr<StateBase> { return MakeState<Hited>(t); }, nullptr},
    StateClass{StateNames::kStuned,
               [](SkillTemplate* t) -> std::shared_ptr<StateBase> { return MakeState<Stuned>(t); }, nullptr},
    StateClass{StateNames::kDeath, nullptr, nullptr},
    StateClass{StateNames::kWin, nullptr, nullptr},
};

const StateClass* Find(std::string_view name) {
  for (const StateClass& c : kStateClasses)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

std::shared_ptr<StateBase> CreateHitState(std::string_view name, SkillTemplate* templ, std::string& error) {
  const StateClass* c = Find(name);
  if (c == nullptr) {
    error = "no state class named '" + std::string(name) + "'";
    return nullptr;
  }
  if (c->fromRow != nullptr) return c->fromRow(templ);
  if (c->fromNothing != nullptr) return c->fromNothing();
  error = "the state class '" + std::string(name) + "' is not built from a skill row";
  return nullptr;
}

std::function<std::shared_ptr<StateBase>()> DefaultStateFactory(std::string_view name) {
  const StateClass* c = Find(name);
  if (c == nullptr || c->fromNothing == nullptr) return nullptr;
  return c->fromNothing;
}

}  // namespace candrel
