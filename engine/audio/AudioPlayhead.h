#pragma once
// Where a source is in its clip, worked out from the clock alone; shared by the audio backends.

namespace engine {

/// The position of a source in its clip worked out from the clock alone: the position at an anchor
/// instant plus the real time since, frozen while paused. Shared by the backends.
class AudioPlayhead {
 public:
  enum class Phase { Stopped, Waiting, Playing, Paused, Ended };

  void Start(double now, float from, double delay, float length, bool loop);
  void Stop() { active_ = false; }
  void Pause(double now);
  void Resume(double now);
  void Seek(double now, float seconds);
  void SetLoop(double now, bool loop);

  Phase phase(double now) const;
  /// Seconds into the clip (see IAudioBackend::Time).
  float Position(double now) const;
  /// When a waiting start is due (meaningful while Waiting or Paused before it).
  double startAt() const { return anchor_; }
  bool loop() const { return loop_; }

 private:
  double Clock(double now) const { return paused_ ? pausedAt_ : now; }

  bool active_ = false;
  bool paused_ = false;
  bool loop_ = false;
  double anchor_ = 0;  // the instant at which the clip is at anchorPos_
  float anchorPos_ = 0;
  double pausedAt_ = 0;
  float length_ = 0;
};

}  // namespace engine
