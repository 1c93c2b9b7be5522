#pragma once
// Registers the start-up's components and views by name.

namespace engine {
class ComponentRegistry;
}

namespace candrel {

void RegisterStartupViews(engine::ComponentRegistry& registry);

}  // namespace candrel
