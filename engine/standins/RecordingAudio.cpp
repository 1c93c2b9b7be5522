/*
 * Simulates playback without sound: each accepted command is logged in `requests`, and the
 * source's playhead works out its state from `now_`, which only Update moves. The queries read
 * that same clock, so time stands still for them between two updates. A start reaches `plays`
 * through LogStart, at once from Play or from a later Update when it was delayed. Commands that
 * name an unknown source return before anything is logged.
 */
#include "engine/standins/RecordingAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Wav.h"

namespace engine {
namespace {

// Finds the first entry whose id is not below `id`, which may belong to another source: with ids
// 1, 2 and 4, asking for 3 lands on 4, so callers compare the id as well.
template <class List>
auto Lower(List& sources, AudioSourceId id) {
  return std::lower_bound(sources.begin(), sources.end(), id,
                          [](const auto& entry, AudioSourceId key) { return entry.first < key; });
}

}  // namespace

// A later call for the same path replaces the entry, while holders of the earlier clip keep
// theirs. A negative length becomes 0.
void RecordingAudio::AddClip(std::string path, float length) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  clip->length = std::max(0.0f, length);
  clip->frequency = 22050;
  clip->channels = 1;
  clips_[std::move(path)] = std::move(clip);
}

void RecordingAudio::Update(double now) {
  now_ = now;
  for (auto& [id, s] : sources_) {
    if (!s.startPending) continue;
    const auto phase = s.playhead.phase(now_);
    // A delayed start stays pending while it waits or is paused, and is dropped without an entry
    // in `plays` once stopped; any other phase counts as started.
    if (phase == AudioPlayhead::Phase::Waiting || phase == AudioPlayhead::Phase::Paused) continue;
    if (phase == AudioPlayhead::Phase::Stopped) {
      s.startPending = false;
      continue;
    }
    LogStart(id, s, s.playhead.startAt());
  }
}

// Clips already in `clips_` come before files, and a file once read is kept there, so later loads
// share one clip. Failures are not kept and are tried again. Without a data folder, an unknown
// path gives null and an empty `error`.
std::shared_ptr<AudioClip> RecordingAudio::LoadClip(std::string_view path, std::string& error) {
  error.clear();
  // Logged before the lookup, so that failed loads show too; `flag` is filled in at the end.
  // Source 0 stands for none, as ids start at 1.
  Request& r = NewRequest(Request::Kind::Load, 0);
  r.clip.assign(path);
  std::shared_ptr<AudioClip> clip;
  if (auto it = clips_.find(path); it != clips_.end()) {
    clip = it->second;
  } else if (!dataRoot_.empty()) {
    std::filesystem::path file;
    std::error_code ec;
    WavInfo info;
    if (ClipFile(dataRoot_, path, file, error) && std::filesystem::is_regular_file(file, ec)) {
      if (ReadWavInfo(file, info, error)) {
        clip = std::make_shared<AudioClip>();
        clip->path = std::string(path);
        clip->length = info.length;
        clip->frequency = info.sampleRate;
        clip->channels = info.channels;
        clips_.emplace(std::string(path), clip);
      } else {
        error = std::string(path) + ".wav: " + error;
      }
    }
  }
  r.flag = clip != nullptr;
  return clip;
}

AudioSourceId RecordingAudio::CreateSource() {
  const AudioSourceId id = nextId_++;
  sources_.emplace_back(id, Source{});
  Record(Request::Kind::Create, id);
  return id;
}

void RecordingAudio::DestroySource(AudioSourceId id) {
  const auto it = Lower(sources_, id);
  if (it == sources_.end() || it->first != id) return;
  sources_.erase(it);
  Record(Request::Kind::Destroy, id);
}

// The request keeps the options as given while the source takes a clamped volume: 1.5 is logged as
// 1.5 but kept as 1. A null clip is logged too, and stops the source.
void RecordingAudio::Play(AudioSourceId id, const std::shared_ptr<AudioClip>& clip,
                          const AudioPlayOptions& o) {
  Source* s = Find(id);
  if (s == nullptr) return;
  Request& r = NewRequest(Request::Kind::Play, id);
  if (clip) r.clip = clip->path;
  r.flag = o.loop;
  r.value = o.volume;
  r.time = o.time;
  r.delay = o.delay;
  s->clip = clip;
  s->volume = std::clamp(o.volume, 0.0f, 1.0f);
  // Forgets a delayed start left by an earlier Play, which Update could otherwise still log.
  s->startPending = false;
  if (!clip) {
    s->playhead.Stop();
    return;
  }
  s->playhead.Start(now_, o.time, o.delay, clip->length, o.loop);
  if (o.delay > 0) {
    s->startPending = true;
  } else {
    LogStart(id, *s, now_);
  }
}

// Also cancels a delayed start. A clip that merely runs out stays with its source, so ClipOf still
// returns it; Stop is what lets go of it.
void RecordingAudio::Stop(AudioSourceId id) {
  Source* s = Find(id);
  if (s == nullptr) return;
  Record(Request::Kind::Stop, id);
  s->playhead.Stop();
  s->startPending = false;
  s->clip.reset();
}

void RecordingAudio::SetPaused(AudioSourceId id, bool paused) {
  Source* s = Find(id);
  if (s == nullptr) return;
  Record(paused ? Request::Kind::Pause : Request::Kind::Resume, id);
  if (paused) {
    s->playhead.Pause(now_);
  } else {
    s->playhead.Resume(now_);
  }
}

void RecordingAudio::SetVolume(AudioSourceId id, float volume) {
  Source* s = Find(id);
  if (s == nullptr) return;
  s->volume = std::clamp(volume, 0.0f, 1.0f);
  // Logged after clamping, unlike the volume of a Play request.
  Request& r = NewRequest(Request::Kind::Volume, id);
  r.value = s->volume;
}

void RecordingAudio::SetLoop(AudioSourceId id, bool loop) {
  Source* s = Find(id);
  if (s == nullptr) return;
  Request& r = NewRequest(Request::Kind::Loop, id);
  r.flag = loop;
  s->playhead.SetLoop(now_, loop);
}

void RecordingAudio::Seek(AudioSourceId id, float seconds) {
  Source* s = Find(id);
  if (s == nullptr) return;
  Request& r = NewRequest(Request::Kind::Seek, id);
  r.value = seconds;
  s->playhead.Seek(now_, seconds);
}

bool RecordingAudio::IsPlaying(AudioSourceId id) const {
  const Source* s = Find(id);
  if (s == nullptr) return false;
  const auto p = s->playhead.phase(now_);
  // A source still waiting out its delay counts as playing.
  return p == AudioPlayhead::Phase::Playing || p == AudioPlayhead::Phase::Waiting;
}

bool RecordingAudio::IsPaused(AudioSourceId id) const {
  const Source* s = Find(id);
  return s != nullptr && s->playhead.phase(now_) == AudioPlayhead::Phase::Paused;
}

float RecordingAudio::Time(AudioSourceId id) const {
  const Source* s = Find(id);
  return s != nullptr ? s->playhead.Position(now_) : 0.0f;
}

float RecordingAudio::VolumeOf(AudioSourceId id) const {
  const Source* s = Find(id);
  return s != nullptr ? s->volume : -1.0f;
}

std::shared_ptr<AudioClip> RecordingAudio::ClipOf(AudioSourceId id) const {
  const Source* s = Find(id);
  return s != nullptr ? s->clip : nullptr;
}

const RecordingAudio::Source* RecordingAudio::Find(AudioSourceId id) const {
  const auto it = Lower(sources_, id);
  return it != sources_.end() && it->first == id ? &it->second : nullptr;
}

// The pointer holds only until a source is created or destroyed, since either can move the
// vector's entries.
RecordingAudio::Source* RecordingAudio::Find(AudioSourceId id) {
  const auto it = Lower(sources_, id);
  return it != sources_.end() && it->first == id ? &it->second : nullptr;
}

// Every field is set: the log hands out reused slots.
// A slot sees whichever clip lands on it as the ring turns, so a long path can reach a slot for the
// first time long into play: room for the usual paths up front, once per slot.
void RecordingAudio::ReserveClipText(std::string& clip) {
  constexpr size_t kUsualPath = 64;
  if (clip.capacity() < kUsualPath) clip.reserve(kUsualPath);
}

RecordingAudio::Request& RecordingAudio::NewRequest(Request::Kind kind, AudioSourceId id) {
  Request& r = requests.Append();
  r.kind = kind;
  r.source = id;
  r.clip.clear();
  ReserveClipText(r.clip);
  r.flag = false;
  r.value = 0;
  r.time = 0;
  r.delay = 0;
  r.at = now_;
  return r;
}

void RecordingAudio::Record(Request::Kind kind, AudioSourceId id) {
  NewRequest(kind, id);
}

// Takes the volume and loop flag as they are at the start, so a change made during the delay shows
// in the entry. Clearing the flag keeps Update from logging the same start twice.
void RecordingAudio::LogStart(AudioSourceId id, Source& s, double at) {
  s.startPending = false;
  ClipStart& p = plays.Append();
  p.clip.clear();
  ReserveClipText(p.clip);
  if (s.clip) p.clip = s.clip->path;
  p.loop = s.playhead.loop();
  p.volume = s.volume;
  p.source = id;
  p.at = at;
}

}  // namespace engine
