#pragma once
// Sound as the engine sees it: clips loaded by resource path, and sources that play one clip at a
// time. A backend implements IAudioBackend (SDL_mixer in the desktop program, RecordingAudio in
// tests and headless runs); game code uses the AudioSource component on top of it.
//
// Sources play in real time. The engine hands its unscaled clock to Update once per frame, before
// any game code of that frame runs; delays and positions count on that clock, so the game's time
// scale does not slow sound down. A source is "playing" from Play until its clip ends or it is
// stopped, including while a delayed start waits; it is not playing while paused.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Resources.h"

namespace engine {

/// Sound data known by its resource path ("Sound/BGM"). Backends derive from it to keep their samples.
struct AudioClip : Asset {
  float length = 0;  // seconds
  int frequency = 0;
  int channels = 0;
};

/// A source in its backend; 0 is none. Backends never reuse ids.
using AudioSourceId = uint32_t;

struct AudioPlayOptions {
  bool loop = false;
  float volume = 1;  // 0 to 1
  float time = 0;    // seconds into the clip to start from
  double delay = 0;  // seconds of real time before the clip starts
};

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;

  /// Advances the backend to `now` (the engine's real clock, in seconds): delayed starts that are
  /// due begin, clips that ended are noticed.
  virtual void Update(double now) = 0;

  /// The clip at a resource path: "Sound/BGM" is the file <data>/Sound/BGM.wav. The same path gives
  /// the same clip. Null when there is no such file (`error` left empty) or when it cannot be read
  /// (`error` says why).
  virtual std::shared_ptr<AudioClip> LoadClip(std::string_view path, std::string& error) = 0;

  virtual AudioSourceId CreateSource() = 0;
  /// Stops and forgets the source. Calls with unknown ids are ignored, here and below.
  virtual void DestroySource(AudioSourceId id) = 0;

  /// Plays `clip` on the source, replacing whatever it played. A null clip stops it.
  virtual void Play(AudioSourceId id, const std::shared_ptr<AudioClip>& clip,
                    const AudioPlayOptions& options) = 0;
  virtual void Stop(AudioSourceId id) = 0;
  /// Pausing freezes the position (and a waiting delay); resuming goes on from there.
  virtual void SetPaused(AudioSourceId id, bool paused) = 0;
  /// Takes effect at once, also on a sound that is playing.
  virtual void SetVolume(AudioSourceId id, float volume) = 0;
  virtual void SetLoop(AudioSourceId id, bool loop) = 0;
  /// Moves the position of a playing, paused or waiting source; ignored otherwise.
  virtual void Seek(AudioSourceId id, float seconds) = 0;

  virtual bool IsPlaying(AudioSourceId id) const = 0;
  virtual bool IsPaused(AudioSourceId id) const = 0;
  /// Seconds into the clip: the start position while a delayed start waits, the clip's length once
  /// a non-looping clip has played to its end, 0 after Stop.
  virtual float Time(AudioSourceId id) const = 0;
};

}  // namespace engine
