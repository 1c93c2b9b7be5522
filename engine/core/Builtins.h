#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the engine's own component types (camera, colliders, renderers, animator); every
/// engine does this when it is made, so prefabs can always use them.
void RegisterBuiltinComponents(ComponentRegistry& registry);

}  // namespace engine
