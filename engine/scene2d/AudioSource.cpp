/*
 * Keeps a node's sound settings and passes them on to a source in the engine's audio backend. The
 * source is created on the first PlayDelayed that gets past its checks and is named by id_; while
 * id_ is 0, setters only change fields, and the next play hands those over as options. Once it
 * exists, changes to loop, volume and mute are forwarded at once. A clip named in a prefab stays a
 * path until Awake loads it, and OnEnable can start only a loaded clip.
 */
#include "engine/scene2d/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"

namespace engine {

// startTime_ and id_ are left at 0: with a shared id_, destroying one component would release the
// source the other still uses.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      clipPath_(other.clipPath_),
      loop_(other.loop_),
      volume_(other.volume_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_) {}

bool AudioSource::Configure(const JsonValue& settings, std::string& error) {
  if (const JsonValue* v = settings.Find("clip")) {
    if (!v->IsString()) {
      error = "clip: expected a resource path";
      return false;
    }
    clipPath_ = v->Text();
  }
  for (auto [key, flag] : {std::pair{"loop", &loop_}, {"mute", &mute_}, {"playOnAwake", &playOnAwake_}}) {
    if (const JsonValue* v = settings.Find(key)) {
      if (!v->IsBool()) {
        error = std::string(key) + ": expected true or false";
        return false;
      }
      *flag = v->BoolValue();
    }
  }
  if (const JsonValue* v = settings.Find("volume")) {
    const auto d = v->AsDouble();
    // The negated range test also turns away NaN, for which both comparisons are false.
    if (!d || !(*d >= 0 && *d <= 1)) {
      error = "volume: expected a number from 0 to 1";
      return false;
    }
    volume_ = static_cast<float>(*d);
  }
  return true;
}

// Null without a node. Code guarded by a nonzero id_ uses the result unchecked, and OnDestroy
// resets id_.
IAudioBackend* AudioSource::Backend() const {
  return node() != nullptr ? &engine().audio() : nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  if (id_ != 0 && (isPlaying() || isPaused())) Stop();
  clip_ = std::move(clip);
  // Assigned in place, not through a temporary, so the path's buffer is reused.
  if (clip_) {
    clipPath_ = clip_->path;
  } else {
    clipPath_.clear();
  }
  startTime_ = 0;
}

bool AudioSource::SetClipPath(std::string_view path) {
  IAudioBackend* backend = Backend();
  if (backend == nullptr) return false;
  std::string error;
  std::shared_ptr<AudioClip> clip = backend->LoadClip(path, error);
  if (!clip) {
    LogWarning("AudioSource: no clip '" + std::string(path) + "'" +
               (error.empty() ? "" : " (" + error + ")"));
    return false;
  }
  SetClip(std::move(clip));
  return true;
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  if (id_ != 0) Backend()->SetLoop(id_, loop_);
}

void AudioSource::SetVolume(float volume) {
  // NaN and infinities become 0, since clamp would pass NaN through.
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (v == volume_) return;
  volume_ = v;
  if (id_ != 0) Backend()->SetVolume(id_, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  // volume_ stays as it was: 0.8 is sent as 0 when muted and as 0.8 again when unmuted.
  if (id_ != 0) Backend()->SetVolume(id_, EffectiveVolume());
}

float AudioSource::time() const {
  if (id_ != 0 && (isPlaying() || isPaused())) return Backend()->Time(id_);
  // On a source at rest, a position waiting for the next Play takes precedence over the one the
  // backend reports.
  if (startTime_ > 0) return startTime_;
  return id_ != 0 ? Backend()->Time(id_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  float t = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  if (clip_) t = std::min(t, clip_->length);
  if (id_ != 0 && (isPlaying() || isPaused())) {
    Backend()->Seek(id_, t);
  } else {
    startTime_ = t;
  }
}

bool AudioSource::isPlaying() const {
  return id_ != 0 && Backend()->IsPlaying(id_);
}

bool AudioSource::isPaused() const {
  return id_ != 0 && Backend()->IsPaused(id_);
}

void AudioSource::Play() {
  PlayDelayed(0);
}

void AudioSource::PlayDelayed(float seconds) {
  if (!isActiveAndEnabled()) {
    LogWarning("AudioSource: cannot play on '" + (node() != nullptr ? node()->name() : std::string()) +
               "', it is not active");
    return;
  }
  if (!clip_) return;
  IAudioBackend* backend = Backend();
  if (id_ == 0) id_ = backend->CreateSource();
  AudioPlayOptions options;
  options.loop = loop_;
  options.volume = EffectiveVolume();
  options.time = startTime_;
  options.delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  // The start position serves one play: after SetTime(3) on a stopped source the first Play begins
  // at 3 seconds, a second one at 0.
  startTime_ = 0;
  backend->Play(id_, clip_, options);
}

void AudioSource::Stop() {
  startTime_ = 0;
  if (id_ != 0) Backend()->Stop(id_);
}

void AudioSource::Pause() {
  if (id_ != 0) Backend()->SetPaused(id_, true);
}

void AudioSource::UnPause() {
  if (id_ != 0) Backend()->SetPaused(id_, false);
}

void AudioSource::Awake() {
  if (clip_ || clipPath_.empty()) return;
  // A copy, because SetClipPath takes a view and SetClip overwrites clipPath_ during that call.
  const std::string path = clipPath_;
  if (!SetClipPath(path)) clipPath_.clear();
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  if (id_ != 0) Stop();
}

void AudioSource::OnDestroy() {
  if (id_ == 0) return;
  Backend()->DestroySource(id_);
  id_ = 0;
}

TweenRef DOFade(AudioSource* source, float toVolume, float duration) {
  if (source == nullptr) return detail::MakeFloatTween(nullptr, {}, {}, toVolume, duration, "DOFade");
  // Fading through SetVolume clamps every step and keeps a muted source silent.
  return detail::MakeFloatTween(
      source, [source] { return source->volume(); }, [source](float v) { source->SetVolume(v); }, toVolume,
      duration, "DOFade");
}

}  // namespace engine
