#pragma once

namespace engine {
class ComponentRegistry;
}

namespace candrel {

/// Registers the framework's component types (audio channels, toasts) for prefabs.
void RegisterFrameworkComponents(engine::ComponentRegistry& registry);
/// Registers the framework's own view classes under their DialogName / PanelName (called by the
/// above): DialogMgr and PanelMgr create views by those names.
void RegisterFrameworkViews(engine::ComponentRegistry& registry);

}  // namespace candrel
