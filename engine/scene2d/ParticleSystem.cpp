#include "engine/scene2d/ParticleSystem.h"

// The stop action runs once per play, however the play ended (its time ran out or Stop was called),
// and never for an emitter that has not played. Callback listeners are the node's components at the
// moment the emitter stops; one added by a listener is not told this time.
//
// Dots: dot i leaves at the golden angle times i, so successive dots never line up, and its speed
// share comes from a hash of i; with drag its distance is v(1 − e^(−k·age))/k, and gravity adds
// −g·age²/2 to y. It fades and shrinks linearly over its lifetime.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/ui/UiSettings.h"

namespace engine {

void ParticleSystem::Play() {
  awoken_ = true;
  stopActed_ = false;
  time_ = 0;
  delayLeft_ = startDelay > 0 ? startDelay : 0;
  state_ = delayLeft_ > 0 ? State::Delayed : State::Playing;
}

void ParticleSystem::Stop() {
  awoken_ = true;
  if (state_ == State::Waiting) {
    state_ = State::Stopped;  // nothing played, so there is nothing to act on
    return;
  }
  if (state_ != State::Stopped) Finish();
}

bool ParticleSystem::Sample(int i, ParticleSample& out) const {
  if (state_ != State::Playing || i < 0 || i >= count || !(lifetime > 0) || !(dotSize > 0)) return false;
  constexpr float kGoldenAngle = 2.39996323f;  // radians
  const float t = time_, life = lifetime;
  float age = 0;
  if (burst) {
    if (t >= life) return false;
    age = t;
  } else {
    // Births are spread over one lifetime; a dot flies again from the centre as soon as it fades.
    const float birth = life * static_cast<float>(i) / static_cast<float>(count);
    if (t < birth) return false;
    age = std::fmod(t - birth, life);
  }
  const float k = age / life;
  out.alpha = 1 - k;
  if (!(out.alpha > 0)) return false;
  float v = speed;
  if (speedSpread > 0) {
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u;  // Knuth's multiplicative hash
    h ^= h >> 15;
    const float unit = static_cast<float>(h & 0xFFFF) / 65535.0f * 2 - 1;  // −1..1
    v *= 1 + std::clamp(speedSpread, 0.0f, 1.0f) * unit;
  }
  const float travelled = drag > 0 ? v * (1 - std::exp(-drag * age)) / drag : v * age;
  const float angle = kGoldenAngle * static_cast<float>(i);
  out.offset = {std::cos(angle) * travelled, std::sin(angle) * travelled - 0.5f * gravity * age * age};
  out.radius = dotSize * 0.5f * (1 - 0.7f * k);
  return true;
}

void ParticleSystem::Advance(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  if (state_ == State::Delayed) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    dt = -delayLeft_;  // what is left of the step goes to emitting
    delayLeft_ = 0;
    state_ = State::Playing;
  }
  if (state_ != State::Playing) return;
  time_ += dt;
  if (!loop && time_ >= duration) {
    time_ = duration;
    Finish();
  }
}

void ParticleSystem::Finish() {
  state_ = State::Stopped;
  if (stopActed_) return;
  stopActed_ = true;
  Node* owner = node();
  if (owner == nullptr) return;
  switch (stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Destroy:
      owner->engine().Destroy(owner);
      break;
    case ParticleStopAction::Callback: {
      const Handle<Node> alive(owner);
      const size_t count = owner->componentCount();
      for (size_t i = 0; i < count && alive && i < owner->componentCount(); ++i)
        if (auto* listener = dynamic_cast<ParticleStopListener*>(owner->GetComponentAt(i)))
          listener->OnParticleSystemStopped();
      break;
    }
  }
}

bool ParticleSystem::Configure(const JsonValue& s, std::string& error) {
  return ConfigureGraphic(s, error) && uisettings::Number(s, "duration", duration, error, 0, 1e6f) &&
         uisettings::Number(s, "startDelay", startDelay, error, 0, 1e6f) &&
         settings::Boolean(s, "loop", loop, error) &&
         settings::Boolean(s, "playOnAwake", playOnAwake, error) &&
         uisettings::Named(s, "stopAction", stopAction,
                           {{"None", ParticleStopAction::None},
                            {"Destroy", ParticleStopAction::Destroy},
                            {"Callback", ParticleStopAction::Callback}},
                           error) &&
         settings::Integer(s, "count", count, error, 0, 1000) &&
         uisettings::Number(s, "speed", speed, error, 0, 1e5f) &&
         uisettings::Number(s, "lifetime", lifetime, error, 0.001f, 1e3f) &&
         uisettings::Number(s, "dotSize", dotSize, error, 0, 1e4f) &&
         settings::Boolean(s, "burst", burst, error) &&
         uisettings::Number(s, "speedSpread", speedSpread, error, 0, 1) &&
         uisettings::Number(s, "drag", drag, error, 0, 1e3f) &&
         uisettings::Number(s, "gravity", gravity, error, -1e5f, 1e5f) &&
         settings::Boolean(s, "playOnEnable", playOnEnable, error) &&
         settings::Boolean(s, "worldSpace", worldSpace, error);
}

void ParticleSystem::Start() {
  if (!awoken_ && playOnAwake) Play();
  awoken_ = true;
}

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleSystem::Update() {
  Advance(engine().time().deltaTime);
}

}  // namespace engine
