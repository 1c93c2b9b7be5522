#pragma once
// A sound source on a node: one clip, its loop flag and volume, played through the engine's audio
// backend. It plays only while active and enabled: switching it (or its node) off stops it, and
// switching it on plays its clip when playOnAwake is set. The backend's source is made on the first
// play and released with the component.
//
// Prefab settings: {"$type": "AudioSource", "clip": "Sound/BGM", "loop": true, "volume": 0.8,
//                   "mute": false, "playOnAwake": false}

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ports/AudioBackend.h"
#include "engine/time/Tween.h"

namespace engine {

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)
 public:
  AudioSource() = default;
  /// Copies the settings; the copy has no backend source and is not playing.
  AudioSource(const AudioSource& other);
  ~AudioSource() override = default;

  bool Configure(const JsonValue& settings, std::string& error) override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  /// A different clip stops what the source plays.
  void SetClip(std::shared_ptr<AudioClip> clip);
  /// Loads the clip at a resource path through the backend; false (logged, clip unchanged) when it
  /// does not load.
  bool SetClipPath(std::string_view path);
  /// The clip's resource path, or the one a prefab named until it is loaded; empty for none.
  const std::string& clipPath() const { return clipPath_; }

  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  /// 0 to 1; values outside are clamped.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  /// A muted source plays silently (its volume is kept).
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  /// Seconds into the clip (the clip's length after a non-looping clip played to its end).
  float time() const;
  /// Seeks a playing or paused source; on a stopped one, sets where the next Play starts.
  void SetTime(float seconds);
  /// From Play (a delayed start included) until the clip ends or the source is stopped or paused.
  bool isPlaying() const;
  bool isPaused() const;

  /// Plays the clip from its start (or the position SetTime gave). Needs the source to be active
  /// and enabled and to have a clip; otherwise nothing plays (a warning names the node when inactive).
  void Play();
  /// The same, the clip starting after `seconds` of real time.
  void PlayDelayed(float seconds);
  void Stop();
  void Pause();
  void UnPause();

  /// The backend's source, 0 before the first play.
  AudioSourceId sourceId() const { return id_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
  IAudioBackend* Backend() const;

  std::shared_ptr<AudioClip> clip_;
  std::string clipPath_;
  bool loop_ = false;
  float volume_ = 1;
  bool mute_ = false;
  bool playOnAwake_ = true;
  float startTime_ = 0;  // where the next Play starts
  AudioSourceId id_ = 0;
};

/// Fades a source's volume (it dies with the source).
TweenRef DOFade(AudioSource* source, float toVolume, float duration);

}  // namespace engine
