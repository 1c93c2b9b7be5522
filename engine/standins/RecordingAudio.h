#pragma once
// The recording audio backend of headless runs and tests.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioPlayhead.h"
#include "engine/ports/AudioBackend.h"
#include "engine/standins/RecentLog.h"

namespace engine {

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
  static void ReserveClipText(std::string& clip);
  Request& NewRequest(Request::Kind kind, AudioSourceId id);
  void Record(Request::Kind kind, AudioSourceId id);
  void LogStart(AudioSourceId id, Source& s, double at);

  std::filesystem::path dataRoot_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
  // By id, rising (ids only grow): a binary search finds a source without a tree walk.
  std::vector<std::pair<AudioSourceId, Source>> sources_;
  AudioSourceId nextId_ = 1;
  double now_ = 0;
};

}  // namespace engine
