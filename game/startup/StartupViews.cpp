/*
 * Adds Main and PanelLoading to the registry it is given and keeps no state itself.
 */
#include "game/startup/StartupViews.h"

#include "engine/data/Resources.h"
#include "game/startup/Main.h"
#include "game/startup/PanelLoading.h"

namespace candrel {

void RegisterStartupViews(engine::ComponentRegistry& registry) {
  registry.Register<Main>();
  registry.Register<PanelLoading>();
}

}  // namespace candrel
