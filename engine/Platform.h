#pragma once
// The outside world the game reaches through the engine: sound (engine/Audio.h), the app's native
// side and the analytics service. The platform supplies real implementations; headless runs and tests use the
// recording ones below, which keep what was asked of them.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/Audio.h"
#include "engine/RecentLog.h"

namespace engine {

class INativeBridge {
 public:
  virtual ~INativeBridge() = default;
  virtual void Vibrate(int64_t milliseconds) = 0;
};

class IAnalyticsSdk {
 public:
  virtual ~IAnalyticsSdk() = default;
  /// `properties` is a JSON object's text ("{}" for none).
  virtual void Track(std::string_view event, std::string_view properties) = 0;
  /// Starts the duration timer of `event`: its next Track carries the seconds since.
  virtual void TimeEvent(std::string_view event) = 0;
};

class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;
  /// `properties` is a JSON object's text of string values ("{}" for none).
  virtual void TrackEvent(std::string_view event, std::string_view properties) = 0;
};

class RecordingNativeBridge : public INativeBridge {
 public:
  void Vibrate(int64_t milliseconds) override { vibrations.Add(milliseconds); }
  RecentLog<int64_t> vibrations;
};

class RecordingAnalytics : public IAnalyticsSdk {
 public:
  struct Event {
    std::string name;
    std::string properties;
  };
  void Track(std::string_view event, std::string_view properties) override {
    events.Add({std::string(event), std::string(properties)});
  }
  void TimeEvent(std::string_view event) override { timedEvents.Add(std::string(event)); }
  RecentLog<Event> events;
  RecentLog<std::string> timedEvents;
};

class RecordingAttribution : public IAttributionSdk {
 public:
  void TrackEvent(std::string_view event, std::string_view properties) override {
    events.Add({std::string(event), std::string(properties)});
  }
  RecentLog<RecordingAnalytics::Event> events;
};

}  // namespace engine
