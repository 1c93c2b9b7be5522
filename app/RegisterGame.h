#pragma once
// The one place that makes the game's types known: every module's components (to the engine's
// registry, so prefabs can name them) and the polymorphic document records.

namespace engine {
class ComponentRegistry;
}

namespace candrel {

/// Registers the framework's, the board's and the battle's components and the board's records,
/// once per engine.
void RegisterGame(engine::ComponentRegistry& registry);

}  // namespace candrel
