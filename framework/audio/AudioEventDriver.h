#pragma once
// Reports a source's progress every frame: onUpdate(played fraction, seconds) while it plays, and
// onComplete once each time a non-looping clip has played to its end.

#include <functional>

#include "engine/core/Component.h"
#include "engine/scene2d/AudioSource.h"

namespace candrel {

class AudioEventDriver : public engine::Component {
  ENGINE_COMPONENT(AudioEventDriver)
 public:
  AudioEventDriver() = default;
  /// A copy keeps the handlers but watches no source until one is given.
  AudioEventDriver(const AudioEventDriver& other)
      : Component(other), onUpdate(other.onUpdate), onComplete(other.onComplete) {}

  std::function<void(float fraction, float seconds)> onUpdate;
  std::function<void()> onComplete;
  engine::Handle<engine::AudioSource> audioSource;

 protected:
  void Update() override;

 private:
  bool completed_ = false;  // onComplete ran for the current end
};

}  // namespace candrel
