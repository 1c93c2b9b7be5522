#pragma once
// Sound as the engine sees it: clips loaded by resource path, and sources that play one clip at a
// time. A backend implements IAudioBackend (SDL_mixer in the desktop program, RecordingAudio below in
// tests and headless runs); game code uses the AudioSource component on top of it.
//
// Sources play in real time. The engine hands its unscaled clock to Update once per frame, before
// any game code of that frame runs; delays and positions count on that clock, so the game's time
// scale does not slow sound down. A source is "playing" from Play until its clip ends or it is
// stopped, including while a delayed start waits; it is not playing while paused.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/RecentLog.h"
#include "engine/Resources.h"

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

/// The position of a source in its clip worked out from the clock alone: the position at an anchor
/// instant plus the real time since, frozen while paused. Shared by the backends.
class AudioPlayhead {
 public:
  enum class Phase { Stopped, Waiting, Playing, Paused, Ended };

  void Start(double now, float from, double delay, float length, bool loop);
  void Stop() { active_ = false; }
  void Pause(double now);
  void Resume(double now);
  void Seek(double now, float seconds);
  void SetLoop(double now, bool loop);

  Phase phase(double now) const;
  /// Seconds into the clip (see IAudioBackend::Time).
  float Position(double now) const;
  /// When a waiting start is due (meaningful while Waiting or Paused before it).
  double startAt() const { return anchor_; }
  bool loop() const { return loop_; }

 private:
  double Clock(double now) const { return paused_ ? pausedAt_ : now; }

  bool active_ = false;
  bool paused_ = false;
  bool loop_ = false;
  double anchor_ = 0;  // the instant at which the clip is at anchorPos_
  float anchorPos_ = 0;
  double pausedAt_ = 0;
  float length_ = 0;
};

/// What the header of a WAV file says.
struct WavInfo {
  int format = 0;  // 1: integer PCM, 3: IEEE float
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  uint64_t dataBytes = 0;  // sample bytes present (a truncated file counts what it has)
  float length = 0;        // seconds
};

/// Reads a RIFF/WAVE header; false with `error` set on anything malformed or unsupported.
bool ReadWavInfo(std::istream& in, WavInfo& out, std::string& error);
bool ReadWavInfo(const std::filesystem::path& file, WavInfo& out, std::string& error);

/// "Sound/BGM" → <root>/Sound/BGM.wav; false with `error` set for an empty, absolute or escaping path.
bool ClipFile(const std::filesystem::path& root, std::string_view path, std::filesystem::path& out,
              std::string& error);

/// The stand-in backend: nothing sounds, every request is recorded, and each source's state (waiting,
/// playing, paused, ended, its position) follows the clock given to Update. Clips are the WAV files
/// under the data folder (their length read from the header), or ones a test adds with AddClip.
class RecordingAudio : public IAudioBackend {
 public:
  /// A clip that started sounding (immediately, or when its delay ran out).
  struct ClipStart {
    std::string clip;
    bool loop = false;
    float volume = 1;
    AudioSourceId source = 0;
    double at = 0;  // clock time of the start
  };
  struct Request {
    enum class Kind { Load, Create, Destroy, Play, Stop, Pause, Resume, Volume, Loop, Seek };
    Kind kind = Kind::Load;
    AudioSourceId source = 0;
    std::string clip;   // Load and Play
    bool flag = false;  // Load: it loaded; Play and Loop: the loop flag
    float value = 0;    // Play and Volume: the volume; Seek: the position
    float time = 0;     // Play: the start position
    double delay = 0;   // Play
    double at = 0;      // clock time of the request
  };

  RecordingAudio() = default;
  explicit RecordingAudio(std::filesystem::path dataRoot) : dataRoot_(std::move(dataRoot)) {}

  /// Makes `path` load as a clip of `length` seconds without a file.
  void AddClip(std::string path, float length);

  void Update(double now) override;
  std::shared_ptr<AudioClip> LoadClip(std::string_view path, std::string& error) override;
  AudioSourceId CreateSource() override;
  void DestroySource(AudioSourceId id) override;
  void Play(AudioSourceId id, const std::shared_ptr<AudioClip>& clip,
            const AudioPlayOptions& options) override;
  void Stop(AudioSourceId id) override;
  void SetPaused(AudioSourceId id, bool paused) override;
  void SetVolume(AudioSourceId id, float volume) override;
  void SetLoop(AudioSourceId id, bool loop) override;
  void Seek(AudioSourceId id, float seconds) override;
  bool IsPlaying(AudioSourceId id) const override;
  bool IsPaused(AudioSourceId id) const override;
  float Time(AudioSourceId id) const override;

  /// The volume a source plays at now, or -1 for an unknown source.
  float VolumeOf(AudioSourceId id) const;
  /// The clip a source was last asked to play (null when stopped or unknown).
  std::shared_ptr<AudioClip> ClipOf(AudioSourceId id) const;
  size_t sourceCount() const { return sources_.size(); }
  double now() const { return now_; }

  RecentLog<ClipStart> plays;
  RecentLog<Request> requests;

 private:
  struct Source {
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    AudioPlayhead playhead;
    bool startPending = false;  // a delayed start not yet logged in `plays`
  };
  const Source* Find(AudioSourceId id) const;
  Source* Find(AudioSourceId id);
  Request NewRequest(Request::Kind kind, AudioSourceId id) const;
  void Record(Request::Kind kind, AudioSourceId id);
  void LogStart(AudioSourceId id, Source& s, double at);

  std::filesystem::path dataRoot_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
  std::map<AudioSourceId, Source> sources_;
  AudioSourceId nextId_ = 1;
  double now_ = 0;
};

}  // namespace engine
