#pragma once
// The analytics service of headless runs and tests: it keeps what was reported.

#include <string>
#include <string_view>

#include "engine/ports/Analytics.h"
#include "engine/standins/RecentLog.h"

namespace engine {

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

}  // namespace engine
