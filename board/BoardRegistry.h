#pragma once

namespace engine {
class ComponentRegistry;
}

namespace candrel {

/// Registers the board's component types for its scene and tile documents.
void RegisterBoardComponents(engine::ComponentRegistry& registry);

}  // namespace candrel
