/*
 * Runs one reusable sound channel. Start sets up a check every 0.1 s, and play() and playDelayed()
 * both go through Begin, which activates the node and starts the source. Once the source is no
 * longer playing, Check drops its clip and hands the node back to the sound manager. stop() only
 * silences the source and leaves that return to the next check.
 */
#include "framework/audio/SoundCtrl.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace candrel {

void SoundCtrl::Awake() {
  // Nothing to do per frame: the channel only reacts to play/stop and its periodic check.
  SetEnabled(false);
  _audioSource = GetComponent<engine::AudioSource>();
}

void SoundCtrl::Start() {
  engine().scheduler().Every(this, 0.1, [this] { Check(); });
}

void SoundCtrl::Check() {
  engine::AudioSource* source = _audioSource.Get();
  if (source != nullptr && source->isPlaying()) return;
  if (source != nullptr) source->SetClip(nullptr);
  if (_soundManage) _soundManage->recyTargetObject(node());
}

void SoundCtrl::play(std::shared_ptr<engine::AudioClip> clip, float duration, bool isLoop, float volume) {
  Begin(std::move(clip), duration, isLoop, volume, 0);
}

void SoundCtrl::playDelayed(std::shared_ptr<engine::AudioClip> clip, float duration, bool isLoop,
                            float volume, float delay) {
  Begin(std::move(clip), duration, isLoop, volume, delay);
}

void SoundCtrl::Begin(std::shared_ptr<engine::AudioClip> clip, float duration, bool isLoop, float volume,
                      float delay) {
  // A stop timer left from the previous sound would otherwise cut this one short.
  engine().scheduler().Cancel(stopTimer_);
  stopTimer_ = {};
  node()->SetActive(true);
  SetEnabled(true);
  engine::AudioSource* source = _audioSource.Get();
  if (source == nullptr) return;
  source->SetClip(std::move(clip));
  source->SetLoop(isLoop);
  source->SetVolume(volume);
  if (delay > 0) {
    source->PlayDelayed(delay);
  } else {
    source->Play();
  }
  // A negative or non-finite duration sets no timer, so the sound runs until its clip ends or
  // stop() is called; a looping one needs stop().
  if (std::isfinite(duration) && duration >= 0)
    stopTimer_ = engine().scheduler().After(this, duration, [this] { stop(); });
}

void SoundCtrl::stop() {
  if (node() == nullptr) return;
  engine().scheduler().Cancel(stopTimer_);
  stopTimer_ = {};
  if (engine::AudioSource* source = _audioSource.Get()) source->Stop();
}

}  // namespace candrel
