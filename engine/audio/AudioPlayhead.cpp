// The playhead keeps one anchor (an instant and the clip position at it) instead of accumulating
// frame steps, so positions are exact sums of the clock whatever the step sizes. Instants within
// 1e-6 s of a start or of the clip's end count as reached, so float frame steps land on them.

#include "engine/audio/AudioPlayhead.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kReach = 1e-6;

}  // namespace

void AudioPlayhead::Start(double now, float from, double delay, float length, bool loop) {
  active_ = true;
  paused_ = false;
  loop_ = loop;
  length_ = std::max(0.0f, length);
  anchor_ = now + std::max(0.0, delay);
  anchorPos_ = std::clamp(from, 0.0f, length_);
}

void AudioPlayhead::Pause(double now) {
  if (!active_ || paused_ || phase(now) == Phase::Ended) return;
  paused_ = true;
  pausedAt_ = now;
}

void AudioPlayhead::Resume(double now) {
  if (!active_ || !paused_) return;
  anchor_ += now - pausedAt_;
  paused_ = false;
}

void AudioPlayhead::Seek(double now, float seconds) {
  const Phase p = phase(now);
  if (p == Phase::Stopped || p == Phase::Ended) return;
  const float to = std::clamp(seconds, 0.0f, length_);
  const double t = Clock(now);
  if (t + kReach < anchor_) {  // still waiting: start from there
    anchorPos_ = to;
    return;
  }
  anchor_ = t;
  anchorPos_ = to;
}

void AudioPlayhead::SetLoop(double now, bool loop) {
  if (loop == loop_) return;
  const Phase p = phase(now);
  if (p == Phase::Playing || p == Phase::Paused) {
    const double t = Clock(now);
    if (t >= anchor_) {  // rebase so the position carries on unchanged
      anchorPos_ = Position(now);
      anchor_ = t;
    }
  }
  if (p != Phase::Ended) loop_ = loop;
}

AudioPlayhead::Phase AudioPlayhead::phase(double now) const {
  if (!active_) return Phase::Stopped;
  const double t = Clock(now);
  if (t + kReach < anchor_) return paused_ ? Phase::Paused : Phase::Waiting;
  if (!loop_ && anchorPos_ + (t - anchor_) + kReach >= length_) return Phase::Ended;
  return paused_ ? Phase::Paused : Phase::Playing;
}

float AudioPlayhead::Position(double now) const {
  switch (phase(now)) {
    case Phase::Stopped:
      return 0;
    case Phase::Ended:
      return length_;
    default:
      break;
  }
  const double t = Clock(now);
  if (t < anchor_) return anchorPos_;
  const double p = anchorPos_ + (t - anchor_);
  if (!loop_) return static_cast<float>(std::min<double>(p, length_));
  if (!(length_ > 0)) return 0;
  return static_cast<float>(std::fmod(p, static_cast<double>(length_)));
}

}  // namespace engine
