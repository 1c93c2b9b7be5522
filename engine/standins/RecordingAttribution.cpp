#include "engine/standins/RecordingAttribution.h"

#include <utility>

#include "engine/core/Engine.h"

namespace engine {

void RecordingAttribution::Start(const AttributionStart& options, ConversionListener onConversion) {
  starts.Add(options);
  listener_ = std::move(onConversion);
  if (!answerAutomatically) return;
  // The engine owns both this service and its scheduler, and tears the scheduler down first, so the
  // timer never runs on a destroyed service.
  if (Engine* e = Engine::Current(); e != nullptr && &e->attribution() == this)
    e->scheduler().After(
        nullptr, conversionDelaySeconds, [this] { Answer(); }, Clock::Realtime);
}

bool RecordingAttribution::Answer() {
  if (!listener_) return false;
  ConversionListener listener = std::move(listener_);
  listener_ = nullptr;
  listener(conversionData);
  return true;
}

}  // namespace engine
