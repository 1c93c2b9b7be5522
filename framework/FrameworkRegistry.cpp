/*
 * Adds the framework's component types to the registry the caller passes in: audio first, then two
 * widgets, then the dialogs.
 */
#include "framework/FrameworkRegistry.h"

#include "engine/data/Resources.h"
#include "framework/audio/SoundManager.h"
#include "framework/views/ButtonEx.h"
#include "framework/views/TipsView.h"
#include "framework/views/dialogs/DialogChallenge.h"
#include "framework/views/dialogs/DialogLoading.h"
#include "framework/views/dialogs/DialogNoNetwork.h"

namespace candrel {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
  RegisterAudioComponents(registry);
  registry.Register<TipsView>();
  registry.Register<ButtonEx>();
  RegisterFrameworkViews(registry);
}

// RegisterFrameworkComponents ends by calling this, so a dialog added here is registered through
// either entry point.
void RegisterFrameworkViews(engine::ComponentRegistry& registry) {
  registry.Register<DialogLoading>();
  registry.Register<DialogChallenge>();
  registry.Register<DialogNoNetwork>();
}

}  // namespace candrel
