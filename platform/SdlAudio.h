#pragma once
// Sound through SDL_mixer: clips are WAV files found by resource path and cached once loaded.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/Platform.h"

struct Mix_Chunk;

namespace platform {

class SdlAudio : public engine::IAudioBackend {
 public:
  /// Null (with `error` set) when no audio device can be opened.
  static std::unique_ptr<SdlAudio> Open(std::filesystem::path dataRoot, std::string& error);
  ~SdlAudio() override;

  int PlayClip(std::string_view clip, bool loop, float volume) override;

 private:
  explicit SdlAudio(std::filesystem::path dataRoot) : dataRoot_(std::move(dataRoot)) {}
  std::filesystem::path dataRoot_;
  std::map<std::string, Mix_Chunk*, std::less<>> clips_;
};

}  // namespace platform
