/*
 * Drops an effect requested while the profile's sound switch is off; otherwise hands it to the
 * engine's audio.
 */
#include "framework/SoundManager.h"

#include "engine/Engine.h"
#include "framework/ProfileManager.h"

namespace candrel {

void SoundManager::PlaySounds(std::string_view path, bool loop, float volume, float /*duration*/) {
  if (!ProfileManager::Instance()->SoundState()) return;
  engine().audio().PlayClip(path, loop, volume);
}

}  // namespace candrel
