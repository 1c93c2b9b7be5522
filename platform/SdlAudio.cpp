/*
 * Opens the mixer once, then loads each WAV file on its first use and plays it on a free channel.
 * Open makes the object only after the audio device is open, so the destructor can close both
 * without checks.
 */
#include "platform/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "engine/Log.h"

namespace platform {

std::unique_ptr<SdlAudio> SdlAudio::Open(std::filesystem::path dataRoot, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    return nullptr;
  }
  Mix_AllocateChannels(16);
  return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(dataRoot)));
}

SdlAudio::~SdlAudio() {
  // Channels read the chunks' samples while they play, so playback stops before the chunks are
  // freed.
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : clips_)
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::PlayClip(std::string_view clip, bool loop, float volume) {
  auto it = clips_.find(clip);
  if (it == clips_.end()) {
    const auto file = dataRoot_ / (std::string(clip) + ".wav");
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk == nullptr) engine::LogWarning("audio: no clip '" + std::string(clip) + "'");
    // A failed load is stored as null too, so the file is tried and warned about once.
    it = clips_.emplace(std::string(clip), chunk).first;
  }
  if (it->second == nullptr) return 0;
  const int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
  if (channel < 0) return 0;
  Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  // Mixer channels count from 0; adding 1 keeps 0 free to mean that nothing plays, as when all 16
  // channels are busy.
  return channel + 1;
}

}  // namespace platform
