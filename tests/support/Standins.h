#pragma once
// Engine settings whose outside world is stand-ins that a test scripts and reads: a fake HTTP client,
// a fake device and recording analytics, attribution and native side. The pointers stay valid for
// the life of the engine made from `settings`.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/standins/FakeDevice.h"
#include "engine/standins/FakeHttpClient.h"
#include "engine/standins/RecordingAnalytics.h"
#include "engine/standins/RecordingAttribution.h"
#include "engine/standins/RecordingNativeBridge.h"

namespace testsupport {

struct Standins {
  engine::FakeHttpClient* http = nullptr;
  engine::FakeDevice* device = nullptr;
  engine::RecordingAnalytics* analytics = nullptr;
  engine::RecordingAttribution* attribution = nullptr;
  engine::RecordingNativeBridge* bridge = nullptr;

  /// Fills `settings` with new stand-ins and points the members at them.
  engine::EngineSettings& Install(engine::EngineSettings& settings) {
    settings.http = Keep(std::make_unique<engine::FakeHttpClient>(), http);
    settings.device = Keep(std::make_unique<engine::FakeDevice>(), device);
    settings.analytics = Keep(std::make_unique<engine::RecordingAnalytics>(), analytics);
    settings.attribution = Keep(std::make_unique<engine::RecordingAttribution>(), attribution);
    settings.nativeBridge = Keep(std::make_unique<engine::RecordingNativeBridge>(), bridge);
    return settings;
  }

 private:
  template <class T>
  static std::unique_ptr<T> Keep(std::unique_ptr<T> made, T*& pointer) {
    pointer = made.get();
    return made;
  }
};

}  // namespace testsupport
