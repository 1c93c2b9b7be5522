#pragma once
// The attribution service of headless runs and tests: it keeps what was reported.

#include <string>
#include <string_view>

#include "engine/ports/Attribution.h"
#include "engine/standins/RecordingAnalytics.h"

namespace engine {

class RecordingAttribution : public IAttributionSdk {
 public:
  void TrackEvent(std::string_view event, std::string_view properties) override {
    events.Add({std::string(event), std::string(properties)});
  }
  void SetCustomerUserId(std::string_view userId) override { customerUserIds.Add(std::string(userId)); }
  RecentLog<RecordingAnalytics::Event> events;
  RecentLog<std::string> customerUserIds;
};

}  // namespace engine
