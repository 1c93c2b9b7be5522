#include "framework/FrameworkRegistry.h"

#include "engine/Resources.h"
#include "framework/SoundManager.h"
#include "framework/TipsView.h"

namespace candrel {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
  RegisterAudioComponents(registry);
  registry.Register<TipsView>();
}

}  // namespace candrel
