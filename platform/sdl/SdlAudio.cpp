// A source's channel is its own while owners_ names it and the mixer says it still plays (a paused
// channel counts as playing): Mix_PlayChannel(-1, ...) only takes channels that stopped, so a source
// whose clip ended simply loses its channel to the next one. Looping from mid-clip, or switching a
// loop on after the start, plays the rest once and, when the mixer reports it done at the next
// Update, the whole clip looping from the start.

#include "platform/sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Wav.h"
#include "engine/core/Log.h"

namespace platform {
namespace {

// Clamping comes before scaling to the mixer's range of 0 to 128, so 0.5 gives 64 and 1.7 gives
// 128.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Each failure undoes just the steps that had succeeded, in reverse order, so a failed Open leaves
// no audio subsystem reference behind.
std::unique_ptr<SdlAudio> SdlAudio::Open(std::filesystem::path dataRoot, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // The device may open with other settings than those requested, so the real ones are read back.
  // Clip lengths and mid-clip offsets are computed from them.
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) {
    error = Mix_GetError();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  // With 16-bit stereo this is 2 * 16 / 8 = 4 bytes per frame.
  const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8;
  return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(dataRoot), frequency, channels, frameBytes));
}

SdlAudio::SdlAudio(std::filesystem::path dataRoot, int frequency, int channels, int frameBytes)
    : dataRoot_(std::move(dataRoot)),
      frequency_(frequency),
      channels_(channels),
      frameBytes_(frameBytes),
      owners_(kChannels, 0) {}

SdlAudio::~SdlAudio() {
  // The order matters: channels stop before their chunks are freed, tails go while the clips they
  // point into still exist, and the mixer closes last.
  Mix_HaltChannel(-1);
  for (auto& [id, s] : sources_)
    if (s.tail != nullptr) Mix_FreeChunk(s.tail);
  for (auto& [path, clip] : clips_) {
    Mix_FreeChunk(clip->chunk);
    clip->chunk = nullptr;  // a clip still held elsewhere no longer points at freed samples
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudio::Source* SdlAudio::Find(engine::AudioSourceId id) {
  auto it = sources_.find(id);
  return it != sources_.end() ? &it->second : nullptr;
}

const SdlAudio::Source* SdlAudio::Find(engine::AudioSourceId id) const {
  auto it = sources_.find(id);
  return it != sources_.end() ? &it->second : nullptr;
}

bool SdlAudio::Sounding(engine::AudioSourceId id, const Source& s) const {
  // The owner test is needed because s.channel can be out of date: once a clip ends, another
  // source may take the channel, and Mix_Playing would then report that source's sound.
  return s.channel >= 0 && owners_[s.channel] == id && Mix_Playing(s.channel) != 0;
}

std::shared_ptr<engine::AudioClip> SdlAudio::LoadClip(std::string_view path, std::string& error) {
  error.clear();
  // A cached clip is returned without touching the disk, so repeated loads of a path share one
  // chunk.
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::filesystem::path file;
  if (!engine::ClipFile(dataRoot_, path, file, error)) return nullptr;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  // The header is checked first so a broken file gets the same clear error as elsewhere; the
  // stream is ours to close, as the mixer leaks it on some failures.
  engine::WavInfo info;
  if (!engine::ReadWavInfo(file, info, error)) {
    error = std::string(path) + ".wav: " + error;
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw != nullptr) SDL_RWclose(rw);
  if (chunk == nullptr) {
    error = std::string(path) + ".wav: " + Mix_GetError();
    return nullptr;
  }
  auto clip = std::make_shared<Clip>();
  clip->path = std::string(path);
  clip->chunk = chunk;
  clip->frequency = frequency_;
  clip->channels = channels_;
  // The chunk is already converted to the device format, so the device rate applies and not the
  // file's: 88200 bytes at 4 per frame are 22050 frames, or one second at 22050 Hz.
  clip->length = static_cast<float>(static_cast<double>(chunk->alen / frameBytes_) / frequency_);
  clips_.emplace(std::string(path), clip);
  return clip;
}

engine::AudioSourceId SdlAudio::CreateSource() {
  // Ids start at 1 because 0 in owners_ marks a channel without an owner.
  const engine::AudioSourceId id = nextId_++;
  sources_.emplace(id, Source{});
  return id;
}

void SdlAudio::DestroySource(engine::AudioSourceId id) {
  Source* s = Find(id);
  if (s == nullptr) return;
  Release(id, *s);
  sources_.erase(id);
}

void SdlAudio::Release(engine::AudioSourceId id, Source& s) {
  // A channel that has passed to another source must not be halted here, as that would cut the
  // other sound off. In either case this source forgets its channel number.
  if (s.channel >= 0 && owners_[s.channel] == id) {
    Mix_HaltChannel(s.channel);
    owners_[s.channel] = 0;
  }
  s.channel = -1;
  if (s.tail != nullptr) {
    Mix_FreeChunk(s.tail);  // the chunk only points into the clip's samples
    s.tail = nullptr;
  }
}

void SdlAudio::StartMixer(engine::AudioSourceId id, Source& s, float position) {
  // Any earlier playback goes first, so a source never holds two channels or leaks its previous
  // tail.
  Release(id, s);
  if (!s.clip || s.clip->chunk == nullptr) return;
  Mix_Chunk* chunk = s.clip->chunk;
  const Uint32 frames = chunk->alen / static_cast<Uint32>(frameBytes_);
  // At 22050 Hz, position 0.25 gives floor(5512.5) = 5512 frames to skip. In a one-second clip
  // with 4-byte frames the tail then starts at byte 22048 and is 66152 bytes long.
  const auto skip = static_cast<Uint32>(std::clamp<double>(std::floor(position * frequency_), 0.0, frames));
  // Starting a non-looping clip at its end counts as finished at once. A looping one falls through
  // and plays the whole clip from the beginning.
  if (skip >= frames && frames > 0 && !s.playhead.loop()) {
    s.ended = true;
    return;
  }
  if (skip > 0 && skip < frames) {
    s.tail = Mix_QuickLoad_RAW(chunk->abuf + skip * frameBytes_, (frames - skip) * frameBytes_);
    // Without a tail, the whole clip is played instead of nothing.
    if (s.tail == nullptr) {
      engine::LogWarning("audio: cannot start '" + s.clip->path + "' mid-clip: " + Mix_GetError());
    } else {
      chunk = s.tail;
    }
  }
  // -1 repeats forever and 0 plays once. Only the whole clip may repeat in the mixer, since a
  // looping tail would repeat just the end of the clip.
  const int loops = s.playhead.loop() && chunk == s.clip->chunk ? -1 : 0;
  const int channel = Mix_PlayChannel(-1, chunk, loops);
  // With all channels busy the source is marked ended, so Update does not keep trying and
  // IsPlaying reports false.
  if (channel < 0) {
    engine::LogWarning("audio: no free channel for '" + s.clip->path + "'");
    Release(id, s);
    s.ended = true;
    return;
  }
  s.channel = channel;
  owners_[channel] = id;
  Mix_Volume(channel, MixVolume(s.volume));
  // Seeking while paused comes through here with a new channel, which would otherwise start to
  // sound.
  if (s.paused) Mix_Pause(channel);
}

void SdlAudio::Update(double now) {
  now_ = now;
  for (auto& [id, s] : sources_) {
    if (s.waiting) {
      // A paused delay stays waiting, since the playhead reports Paused until SetPaused resumes
      // it.
      const auto phase = s.playhead.phase(now_);
      if (phase == engine::AudioPlayhead::Phase::Waiting || phase == engine::AudioPlayhead::Phase::Paused ||
          phase == engine::AudioPlayhead::Phase::Stopped)
        continue;
      // Start exactly where asked; the frame's overshoot is not worth a mid-clip chunk.
      s.waiting = false;
      // The playhead restarts along with the mixer, so both count from startPos. If a start due at
      // 10.5 is noticed at 10.52, the clip still begins at startPos and not 0.02 seconds later.
      s.playhead.Start(now_, s.startPos, 0, s.clip->length, s.playhead.loop());
      StartMixer(id, s, s.startPos);
      continue;
    }
    // No channel means nothing was started or the end was already dealt with. Past this line the
    // source had a channel and its chunk has run out.
    if (s.channel < 0 || Sounding(id, s)) continue;
    if (s.playhead.loop()) {
      s.playhead.Start(now_, 0, 0, s.clip->length, true);
      StartMixer(id, s, 0);
    } else {
      Release(id, s);
      s.ended = true;
    }
  }
}

void SdlAudio::Play(engine::AudioSourceId id, const std::shared_ptr<engine::AudioClip>& clip,
                    const engine::AudioPlayOptions& options) {
  Source* s = Find(id);
  if (s == nullptr) return;
  Release(id, *s);
  s->waiting = false;
  s->paused = false;
  s->ended = false;
  // The cast gives null both for a null clip and for one from another backend. Either way the
  // source falls silent, but only the second is logged.
  s->clip = std::dynamic_pointer_cast<Clip>(clip);
  s->volume = std::clamp(options.volume, 0.0f, 1.0f);
  if (!s->clip) {
    if (clip) engine::LogWarning("audio: '" + clip->path + "' was not loaded by this backend");
    s->playhead.Stop();
    return;
  }
  s->playhead.Start(now_, options.time, options.delay, s->clip->length, options.loop);
  s->startPos = std::clamp(options.time, 0.0f, s->clip->length);
  // A delayed source takes no channel until Update finds its time has come, so it cannot block
  // others while waiting.
  if (options.delay > 0) {
    s->waiting = true;
  } else {
    StartMixer(id, *s, s->startPos);
  }
}

void SdlAudio::Stop(engine::AudioSourceId id) {
  Source* s = Find(id);
  if (s == nullptr) return;
  Release(id, *s);
  s->waiting = false;
  s->paused = false;
  s->ended = false;
  s->playhead.Stop();
  // Dropping the clip makes Time return 0 and SetPaused and Seek do nothing until the next Play.
  s->clip.reset();
}

void SdlAudio::SetPaused(engine::AudioSourceId id, bool paused) {
  Source* s = Find(id);
  if (s == nullptr || s->paused == paused || s->ended || !s->clip) return;
  if (s->playhead.phase(now_) == engine::AudioPlayhead::Phase::Stopped) return;
  s->paused = paused;
  if (paused) {
    s->playhead.Pause(now_);
    // A source still waiting has no channel, so pausing it only stops the playhead.
    if (Sounding(id, *s)) Mix_Pause(s->channel);
  } else {
    s->playhead.Resume(now_);
    if (Sounding(id, *s)) Mix_Resume(s->channel);
  }
}

void SdlAudio::SetVolume(engine::AudioSourceId id, float volume) {
  Source* s = Find(id);
  if (s == nullptr) return;
  s->volume = std::clamp(volume, 0.0f, 1.0f);
  if (Sounding(id, *s)) Mix_Volume(s->channel, MixVolume(s->volume));
}

void SdlAudio::SetLoop(engine::AudioSourceId id, bool loop) {
  Source* s = Find(id);
  if (s == nullptr || s->ended || s->playhead.loop() == loop) return;
  // The position is read before the loop flag changes, so the restart below continues from where
  // the loop had got to.
  const float position = s->playhead.Position(now_);
  s->playhead.SetLoop(now_, loop);
  // A channel looping forever must be told to stop at the clip's end: play the rest once.
  if (!loop && Sounding(id, *s) && s->tail == nullptr) StartMixer(id, *s, position);
}

void SdlAudio::Seek(engine::AudioSourceId id, float seconds) {
  Source* s = Find(id);
  if (s == nullptr || !s->clip || s->ended) return;
  const float to = std::clamp(seconds, 0.0f, s->clip->length);
  // Nothing is sounding yet, so only the later starting point moves; the source keeps waiting.
  if (s->waiting) {
    s->startPos = to;
    s->playhead.Seek(now_, to);
    return;
  }
  if (s->channel < 0) return;
  s->playhead.Seek(now_, to);
  // Seeking a non-looping clip to its end marks it ended, after which Time reports the full
  // length.
  StartMixer(id, *s, to);
}

bool SdlAudio::IsPlaying(engine::AudioSourceId id) const {
  const Source* s = Find(id);
  if (s == nullptr || s->paused || s->ended || !s->clip) return false;
  if (s->waiting) return true;
  // A loop restarting at the next Update counts as playing.
  return Sounding(id, *s) || (s->channel >= 0 && s->playhead.loop());
}

bool SdlAudio::IsPaused(engine::AudioSourceId id) const {
  const Source* s = Find(id);
  return s != nullptr && s->paused;
}

float SdlAudio::Time(engine::AudioSourceId id) const {
  const Source* s = Find(id);
  if (s == nullptr || !s->clip) return 0;
  if (s->ended) return s->clip->length;
  // now_ changes only in Update, so the clock behind this position stands still between two
  // updates.
  return s->playhead.Position(now_);
}

int SdlAudio::ChannelOf(engine::AudioSourceId id) const {
  const Source* s = Find(id);
  // A paused source still reports its channel, while a waiting or finished one gives -1.
  return s != nullptr && Sounding(id, *s) ? s->channel : -1;
}

}  // namespace platform
