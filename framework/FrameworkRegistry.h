#pragma once

namespace engine {
class ComponentRegistry;
}

namespace candrel {

/// Registers the framework's component types (audio channels, toasts) for prefabs.
void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

}  // namespace candrel
