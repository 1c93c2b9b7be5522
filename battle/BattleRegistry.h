#pragma once
// Name → factory registries for the battle's skill and state classes (the tables name them), and
// the registration of the battle's components with the engine.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace candrel {

class SkillBase;
class SkillTemplate;
class StateBase;

/// A new skill object of the class named `typeName`; null (with `error` naming it) when no class has
/// that name.
std::unique_ptr<SkillBase> CreateSkill(std::string_view typeName, std::string& error);
/// A new state of the class named `name` built from a skill row (Hited, Stuned), or from nothing for
/// the argument-free classes (Idle, Run); null with `error` set when no such state class exists or
/// it takes other arguments.
std::shared_ptr<StateBase> CreateHitState(std::string_view name, SkillTemplate* templ, std::string& error);
/// The factory of an argument-free state class (Idle, Run), or null.
std::function<std::shared_ptr<StateBase>()> DefaultStateFactory(std::string_view name);

/// Registers the battle's components (actors, effects, display, controller).
void RegisterBattleComponents(engine::ComponentRegistry& registry);

}  // namespace candrel
