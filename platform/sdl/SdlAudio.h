#pragma once
// Sound through SDL_mixer. Clips are WAV files found by resource path, decoded once into mixer chunks
// and kept while the backend lives. A source holds a mixer channel while it sounds; the channel's own
// state says whether it still plays, and the position is the time since the start on the clock the
// engine hands to Update. Delayed starts wait for that clock too, so nothing is called back from
// SDL's audio thread. Starting mid-clip plays a chunk that points into the clip's samples.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayhead.h"
#include "engine/ports/AudioBackend.h"

struct Mix_Chunk;

namespace platform {

class SdlAudio : public engine::IAudioBackend {
 public:
  /// Mixer channels, the most sources that can sound at once.
  static constexpr int kChannels = 32;

  /// Opens the audio device; null (with `error` set) when none can be opened.
  static std::unique_ptr<SdlAudio> Open(std::filesystem::path dataRoot, std::string& error);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void Update(double now) override;
  std::shared_ptr<engine::AudioClip> LoadClip(std::string_view path, std::string& error) override;
  engine::AudioSourceId CreateSource() override;
  void DestroySource(engine::AudioSourceId id) override;
  void Play(engine::AudioSourceId id, const std::shared_ptr<engine::AudioClip>& clip,
            const engine::AudioPlayOptions& options) override;
  void Stop(engine::AudioSourceId id) override;
  void SetPaused(engine::AudioSourceId id, bool paused) override;
  void SetVolume(engine::AudioSourceId id, float volume) override;
  void SetLoop(engine::AudioSourceId id, bool loop) override;
  void Seek(engine::AudioSourceId id, float seconds) override;
  bool IsPlaying(engine::AudioSourceId id) const override;
  bool IsPaused(engine::AudioSourceId id) const override;
  float Time(engine::AudioSourceId id) const override;

  /// The mixer channel a source sounds on, or -1.
  int ChannelOf(engine::AudioSourceId id) const;

 private:
  struct Clip : engine::AudioClip {
    Mix_Chunk* chunk = nullptr;  // owned by the backend
  };
  struct Source {
    std::shared_ptr<Clip> clip;
    float volume = 1;
    engine::AudioPlayhead playhead;
    float startPos = 0;    // where a waiting start begins
    bool waiting = false;  // a delayed start not yet handed to the mixer
    bool paused = false;
    bool ended = false;  // the mixer finished a non-looping clip
    int channel = -1;
    Mix_Chunk* tail = nullptr;  // the clip from a position on (owned; shares the clip's samples)
  };

  SdlAudio(std::filesystem::path dataRoot, int frequency, int channels, int frameBytes);
  Source* Find(engine::AudioSourceId id);
  const Source* Find(engine::AudioSourceId id) const;
  bool Sounding(engine::AudioSourceId id, const Source& s) const;
  /// Hands the source to the mixer from `position` seconds into its clip.
  void StartMixer(engine::AudioSourceId id, Source& s, float position);
  /// Stops the source's channel and frees its tail chunk.
  void Release(engine::AudioSourceId id, Source& s);

  std::filesystem::path dataRoot_;
  int frequency_;
  int channels_;
  int frameBytes_;  // bytes of one sample frame in the device format
  std::map<std::string, std::shared_ptr<Clip>, std::less<>> clips_;
  std::map<engine::AudioSourceId, Source> sources_;
  std::vector<engine::AudioSourceId> owners_;  // per mixer channel, 0 for none
  engine::AudioSourceId nextId_ = 1;
  double now_ = 0;
};

}  // namespace platform
