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
  void Login(std::string_view accountId) override { accountIds.Add(std::string(accountId)); }
  void UserSet(std::string_view properties) override { userSets.Add(std::string(properties)); }
  void UserSetOnce(std::string_view properties) override { userSetOnces.Add(std::string(properties)); }
  RecentLog<Event> events;
  RecentLog<std::string> timedEvents;
  RecentLog<std::string> accountIds;
  RecentLog<std::string> userSets;      // the properties' texts, in order
  RecentLog<std::string> userSetOnces;  // likewise
};

}  // namespace engine
