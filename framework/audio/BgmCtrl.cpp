/*
 * Switches music in two steps: play() records the clip in `pending_` and starts a fade-out, whose
 * callback runs Switch to set the clip, fade it in and start it. `pending_` is non-null only
 * between those steps.
 */
#include "framework/audio/BgmCtrl.h"

#include "engine/core/Engine.h"

namespace candrel {

void BgmCtrl::Awake() {
  _audioSource = GetComponent<engine::AudioSource>();
}

void BgmCtrl::play(std::shared_ptr<engine::AudioClip> clip, float delay) {
  engine::AudioSource* source = _audioSource.Get();
  if (source == nullptr || !clip) return;
  // While a switch is pending, only its target counts as a repeat. Asking for the old music again
  // during its fade-out therefore replaces the switch and restarts that music.
  if (pending_ ? pending_ == clip : source->clip() == clip) return;
  // The latest request wins: a switch still fading out is replaced.
  switch_.Kill();
  fadeIn_.Kill();
  pending_ = std::move(clip);
  switch_ = engine::DOSequence(this);
  switch_.Append(engine::DOFade(source, 0.0f, kFadeOutSeconds)).AppendCallback([this, delay] {
    Switch(delay);
  });
}

void BgmCtrl::Switch(float delay) {
  std::shared_ptr<engine::AudioClip> clip = std::move(pending_);
  pending_.reset();
  engine::AudioSource* source = _audioSource.Get();
  if (source == nullptr || !clip) return;
  source->SetClip(std::move(clip));
  fadeIn_ = engine::DOFade(source, _volume, kFadeInSeconds);
  source->PlayDelayed(delay);
}

void BgmCtrl::stop() {
  switch_.Kill();
  fadeIn_.Kill();
  pending_.reset();
  engine::AudioSource* source = _audioSource.Get();
  if (source == nullptr) return;
  source->Stop();
  source->SetClip(nullptr);
}

void BgmCtrl::changeVolume(float volume) {
  // A running fade-in would overwrite the new level. With `_volume` at 0.7, a `volume` of 0.5 sets
  // 0.35.
  fadeIn_.Kill();
  if (engine::AudioSource* source = _audioSource.Get()) source->SetVolume(_volume * volume);
}

}  // namespace candrel
