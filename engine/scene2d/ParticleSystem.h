#pragma once
// The particle emitter stand-in. An emitter plays for `duration` seconds after `startDelay` (or
// forever when it loops), then stops; Stop() stops it at once. An emitter that has never played is
// not stopped (it is waiting), so a check for stopped emitters leaves a delayed effect alone until
// it has played. When an emitter stops, its stop action runs: Destroy destroys the emitter's node,
// Callback tells every ParticleStopListener on that node. Time is the engine's scaled frame time.
//
// The window draws `count` dots flying out from the node's centre at `speed` a second and fading over
// `lifetime`, a simple stand-in for the real particles; Sample says where each dot is, so every
// drawing agrees. By default it is a UI graphic under a Canvas and its units are canvas pixels; with
// `worldSpace` it is drawn among the world's sprites by its node's sorting layer and order, from its
// node's world position through the main camera, in world units (y up).
// A dot's path is a function of the emitter's time alone: nothing is stored per dot.

#include <string>

#include "engine/core/Math.h"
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

/// One dot as drawn now, relative to the emitter's centre.
struct ParticleSample {
  Vec2 offset;
  float radius = 0;
  float alpha = 0;  // 0..1, times the colour's own alpha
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
  /// Every dot leaves when emitting starts and flies once; otherwise births are spread over one
  /// lifetime and a faded dot flies again while the emitter plays.
  bool burst = false;
  /// Each dot's speed differs from `speed` by up to this share (0..1), the same for a dot every play.
  float speedSpread = 0;
  /// Slows the dots: speed falls by e^(-drag·age).
  float drag = 0;
  /// Pulls the dots down (negative y) by this much a second squared.
  float gravity = 0;
  /// Plays again each time its node is switched on, as a pooled effect needs.
  bool playOnEnable = false;
  /// Drawn in the world pass in world units, never as UI.
  bool worldSpace = false;

  ParticleSystem() { raycastTarget = false; }

  /// Dot `i` (0 ≤ i < count) at the current time; false when it is not showing (not emitting, not
  /// born yet, or faded out).
  bool Sample(int i, ParticleSample& out) const;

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
  void OnEnable() override;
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
