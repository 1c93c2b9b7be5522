#pragma once
// The music channel's controller. A change of music fades the current one out over 0.2 s, then
// sets the new clip, fades it in to `_volume` over 2 s and starts it after the requested delay.
// Asking for the music already playing (or already being faded to) changes nothing.

#include <memory>

#include "engine/core/Component.h"
#include "engine/scene2d/AudioSource.h"
#include "engine/time/Tween.h"

namespace candrel {

class BgmCtrl : public engine::Component {
  ENGINE_COMPONENT(BgmCtrl)
 public:
  static constexpr float kFadeOutSeconds = 0.2f;
  static constexpr float kFadeInSeconds = 2.0f;

  BgmCtrl() = default;
  /// A copy keeps the fade-in level and takes its own node's source when it wakes.
  BgmCtrl(const BgmCtrl& other) : Component(other), _volume(other._volume) {}

  /// Switches to `clip` (see above); `delay` in seconds of real time after the fade-out.
  void play(std::shared_ptr<engine::AudioClip> clip, float delay);
  /// Stops the music and clears its clip (a pending switch is dropped), so the next play of the
  /// same music starts it again.
  void stop();
  /// Sets the music level to `_volume` × `volume` at once, ending a fade-in in progress.
  void changeVolume(float volume);

  engine::AudioSource* audioSource() const { return _audioSource.Get(); }
  /// The level music fades in to.
  float volume() const { return _volume; }
  /// The clip a switch in progress fades to, or null.
  const std::shared_ptr<engine::AudioClip>& pendingClip() const { return pending_; }

 protected:
  void Awake() override;

 private:
  void Switch(float delay);

  engine::Handle<engine::AudioSource> _audioSource;
  float _volume = 0.7f;
  std::shared_ptr<engine::AudioClip> pending_;
  engine::Sequence switch_;
  engine::TweenRef fadeIn_;
};

}  // namespace candrel
