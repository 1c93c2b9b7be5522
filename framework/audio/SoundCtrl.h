#pragma once
// One pooled sound-effect channel: a node with an AudioSource, handed out by SoundManager's pool.
// From its first play on, a check every 100 ms (for as long as the component lives, the node being
// in the pool or not) gives the node back to the pool once its source has stopped playing, so a
// channel is busy until at most about 100 ms after its clip ends or is stopped.

#include <memory>

#include "engine/core/Component.h"
#include "engine/scene2d/AudioSource.h"
#include "engine/time/Scheduler.h"
#include "framework/resources/PoolManager.h"

namespace candrel {

class SoundCtrl : public engine::Component {
  ENGINE_COMPONENT(SoundCtrl)
 public:
  SoundCtrl() = default;
  /// A copy keeps the pool it returns to; it takes its own node's source when it wakes.
  SoundCtrl(const SoundCtrl& other) : Component(other), _soundManage(other._soundManage) {}

  /// Activates the channel and plays `clip` now; `duration` ≥ 0 stops it after that many seconds of
  /// game time (−1: no limit). A new play cancels the limit of the one before.
  void play(std::shared_ptr<engine::AudioClip> clip, float duration, bool isLoop, float volume);
  /// The same, the clip starting after `delay` seconds; the `duration` limit counts from now.
  void playDelayed(std::shared_ptr<engine::AudioClip> clip, float duration, bool isLoop, float volume,
                   float delay);
  /// Cancels the pending limit and stops the source; never fails.
  void stop();

  engine::AudioSource* audioSource() const { return _audioSource.Get(); }
  /// The pool that owns this channel.
  PoolManager* soundManage() const { return _soundManage.get(); }
  void SetSoundManage(std::shared_ptr<PoolManager> pool) { _soundManage = std::move(pool); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Begin(std::shared_ptr<engine::AudioClip> clip, float duration, bool isLoop, float volume, float delay);
  void Check();

  engine::Handle<engine::AudioSource> _audioSource;
  std::shared_ptr<PoolManager> _soundManage;
  engine::TimerId stopTimer_;
};

}  // namespace candrel
