#pragma once
// Registers the game's own dialogs (settings, update, consent, developer panel) and the update
// download with the component registry.

namespace engine {
class ComponentRegistry;
}

namespace candrel {

void RegisterGameDialogs(engine::ComponentRegistry& registry);

}  // namespace candrel
