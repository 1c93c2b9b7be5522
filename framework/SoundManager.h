#pragma once
// Sound effects and music. For now this hands one-shot effects to the engine's audio interface
// when the sound switch is on; the music channel, the pooled effect channels and their fades join
// it with the audio front-end.

#include <string_view>

#include "framework/MonoSingleton.h"

namespace candrel {

class SoundManager : public MonoSingleton<SoundManager> {
  ENGINE_COMPONENT(SoundManager)
 public:
  /// Plays an effect by resource path ("Sound/Match/click_right"); `duration` −1 plays it whole.
  void PlaySounds(std::string_view path, bool loop = false, float volume = 1, float duration = -1);
};

}  // namespace candrel
