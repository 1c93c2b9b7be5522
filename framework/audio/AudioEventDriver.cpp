/*
 * Polls the watched source once per Update, reporting progress first and then the end of the clip.
 */
#include "framework/audio/AudioEventDriver.h"

namespace candrel {

void AudioEventDriver::Update() {
  engine::AudioSource* source = audioSource.Get();
  if (source == nullptr || !source->clip()) return;
  const float length = source->clip()->length;
  const float seconds = source->time();
  if (onUpdate && source->isPlaying()) onUpdate(length > 0 ? seconds / length : 0.0f, seconds);
  // The handler may have changed the source; read it again.
  source = audioSource.Get();
  if (source == nullptr || !source->clip()) return;
  // A paused source, or one stopped before the clip's length, doesn't count as finished.
  const bool atEnd = !source->isPlaying() && !source->isPaused() &&
                     source->time() >= source->clip()->length && source->clip()->length > 0;
  if (!atEnd) {
    completed_ = false;
    return;
  }
  if (completed_) return;
  // Set before the handler runs; leaving the end, as a replay does, clears it for the next
  // completion.
  completed_ = true;
  if (onComplete) onComplete();
}

}  // namespace candrel
