#pragma once
// The particle emitter stand-in. An emitter plays for `duration` seconds after `startDelay` (or
// forever when it loops), then stops; Stop() stops it at once. An emitter that has never played is
// not stopped (it is waiting), so a check for stopped emitters leaves a delayed effect alone until
// it has played. When an emitter stops, its stop action runs: Destroy destroys the emitter's node,
// Callback tells every ParticleStopListener on that node. Time is the engine's scaled frame time.
//
// It is a UI graphic: the window draws `count` dots flying out from the node's centre at `speed`
// canvas pixels a second and fading over `lifetime`, a simple stand-in for the real particles.

#include <string>

#include "engine/ui/Image.h"

namespace engine {

enum class ParticleStopAction { None, Destroy, Callback };

/// A component told when an emitter on its node stops with the Callback stop action.
class ParticleStopListener {
 public:
  virtual void OnParticleSystemStopped() = 0;

 protected:
  ~ParticleStopListener() = default;
};

class ParticleSystem : public Graphic {
  ENGINE_COMPONENT(ParticleSystem)
 public:
  float duration = 1;
  float startDelay = 0;
  bool loop = false;
  bool playOnAwake = true;
  ParticleStopAction stopAction = ParticleStopAction::None;
  // The stand-in's look.
  int count = 12;
  float speed = 220;
  float lifetime = 0.6f;
  float dotSize = 16;

  ParticleSystem() { raycastTarget = false; }

  /// Starts (or restarts) playing, waiting `startDelay` first.
  void Play();
  /// Stops now and runs the stop action (once per play).
  void Stop();
  bool isPlaying() const { return state_ == State::Playing || state_ == State::Delayed; }
  /// Playing and past its start delay: particles are flying.
  bool isEmitting() const { return state_ == State::Playing; }
  /// Has played and ended, or was stopped.
  bool isStopped() const { return state_ == State::Stopped; }
  /// Seconds since the current play began emitting (0 while delayed or never played).
  float time() const { return time_; }

  /// Advances the emitter by `dt` seconds; Update calls it with the scaled frame time.
  void Advance(float dt);

  bool Configure(const JsonValue& settings, std::string& error) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  enum class State { Waiting, Delayed, Playing, Stopped };
  void Finish();

  State state_ = State::Waiting;
  float delayLeft_ = 0;
  float time_ = 0;
  bool awoken_ = false;     // started, played or stopped: playOnAwake no longer applies
  bool stopActed_ = false;  // the stop action ran for the current play
};

}  // namespace engine
