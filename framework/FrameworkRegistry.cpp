/*
 * Adds the audio components and then TipsView to the caller's registry, so prefabs can use them.
 */
#include "framework/FrameworkRegistry.h"

#include "engine/data/Resources.h"
#include "framework/audio/SoundManager.h"
#include "framework/views/TipsView.h"

namespace candrel {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
  RegisterAudioComponents(registry);
  registry.Register<TipsView>();
}

}  // namespace candrel
