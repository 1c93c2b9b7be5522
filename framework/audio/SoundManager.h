#pragma once
// Music and sound effects. One music channel (the node "Music", faded by its BgmCtrl) and a pool of
// ten effect channels (the nodes "Sounds@Pool0" to "Sounds@Pool9" under "SoundsPool", each with a
// SoundCtrl). Clips are named by resource path ("Sound/Match/click_right") and kept once loaded.
// The saved switches "MusicState" and "SoundState" (through ProfileManager) gate new music and new
// effects. A name that is not a resource plays nothing and gives no channel.
//
// When all ten channels are busy the pool hands out its first channel again, so the new effect cuts
// off the one playing there.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ports/AudioBackend.h"
#include "engine/scene2d/AudioSource.h"
#include "framework/audio/BgmCtrl.h"
#include "framework/audio/SoundCtrl.h"
#include "framework/resources/PoolManager.h"
#include "framework/singletons/MonoSingleton.h"

namespace candrel {

class SoundManager : public MonoSingleton<SoundManager> {
  ENGINE_COMPONENT(SoundManager)
 public:
  /// Hashed, and looked up by a string_view without making a string: effects start on every move.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using ClipHash =
      std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>, NameHash, std::equal_to<>>;

  static constexpr int kSoundChannels = 10;

  SoundManager() = default;
  /// A copy keeps the volume factors; it builds its own channels when it wakes.
  SoundManager(const SoundManager& other)
      : MonoSingleton(other), _musicVolume(other._musicVolume), _soundVolume(other._soundVolume) {}

  /// Plays the music `name` (when "MusicState" is on and the clip exists), `m` seconds after the
  /// current music has faded out.
  void PlayMuisc(std::string_view name, float m = 0);
  /// Stops the music and clears its clip.
  void StopMuisc();
  /// Music was started and not stopped since.
  bool IsMusicPlaying() const { return _isMusicPlaying; }

  /// Plays an effect now on a pooled channel and returns the channel; null when "SoundState" is off
  /// or the clip does not exist. `duration` ≥ 0 cuts the effect off after that many seconds
  /// (−1: it plays whole); `volume` is scaled by ChangeSoundVolume.
  SoundCtrl* PlaySounds(std::string_view name, bool isLoop = false, float volume = 1, float duration = -1);
  SoundCtrl* PlaySounds(std::string_view name, float duration, bool isLoop, float volume);
  /// The same, the effect starting after `delay` seconds.
  SoundCtrl* DelayPlaySounds(std::string_view name, bool isLoop, float volume, float duration, float delay);

  /// The music volume factor (initially 1). Setting it puts the music level at 0.7 × value at once.
  float ChangeMusicVolume() const { return _musicVolume; }
  void SetChangeMusicVolume(float value);
  /// The factor applied to effects started from now on (initially 1).
  float ChangeSoundVolume() const { return _soundVolume; }
  void SetChangeSoundVolume(float value) { _soundVolume = value; }

  /// Saves "MusicState"; on plays "Sound/BGM", off stops the music.
  void SetMusicEnabled(bool musicEnabled);
  /// Saves "SoundState"; effects already playing go on.
  void SetSoundEnabled(bool soundEnabled);

  engine::AudioSource* music() const { return _music.Get(); }
  BgmCtrl* bgmCtrl() const { return _bgmCtrl.Get(); }
  PoolManager* soundPool() const { return _soundPool.get(); }
  const ClipHash& soundsClipHash() const { return _soundsClipHash; }
  const ClipHash& bgmClipHash() const { return _bgmClipHash; }

 protected:
  void Awake() override;

 private:
  static std::shared_ptr<engine::AudioClip> Clip(ClipHash& hash, std::string_view name);
  SoundCtrl* StartSound(std::string_view name, float duration, bool isLoop, float volume, float delay);

  engine::Handle<engine::AudioSource> _music;
  ClipHash _soundsClipHash;
  ClipHash _bgmClipHash;
  engine::Handle<BgmCtrl> _bgmCtrl;
  std::shared_ptr<PoolManager> _soundPool;
  float _musicVolume = 1;
  float _soundVolume = 1;
  bool _isMusicPlaying = false;
};

/// Registers the audio components (SoundCtrl, BgmCtrl, AudioExtend, AudioEventDriver) for prefabs.
void RegisterAudioComponents(engine::ComponentRegistry& registry);

}  // namespace candrel
