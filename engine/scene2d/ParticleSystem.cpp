#include "engine/scene2d/ParticleSystem.h"

// The stop action runs once per play, however the play ended (its time ran out or Stop was called),
// and never for an emitter that has not played. Callback listeners are the node's components at the
// moment the emitter stops; one added by a listener is not told this time.

#include <cmath>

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
         uisettings::Number(s, "dotSize", dotSize, error, 0, 1e4f);
}

void ParticleSystem::Start() {
  if (!awoken_ && playOnAwake) Play();
  awoken_ = true;
}

void ParticleSystem::Update() {
  Advance(engine().time().deltaTime);
}

}  // namespace engine
