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
  struct FirstEvent {
    std::string name;
    std::string properties;
    std::string firstCheckId;
  };
  void Start(std::string_view projectId) override { projectIds.Append().assign(projectId); }
  void Track(std::string_view event, std::string_view properties) override {
    // Written into the reused slot, so that an event sent every exchange stops allocating.
    Event& e = events.Append();
    e.name.assign(event);
    e.properties.assign(properties);
  }
  void TrackFirst(std::string_view event, std::string_view properties,
                  std::string_view firstCheckId) override {
    FirstEvent& e = firstEvents.Append();
    e.name.assign(event);
    e.properties.assign(properties);
    e.firstCheckId.assign(firstCheckId);
  }
  void SetSuperProperties(std::string_view properties) override { superProperties.assign(properties); }
  void TimeEvent(std::string_view event) override { timedEvents.Append().assign(event); }
  void Login(std::string_view accountId) override { accountIds.Append().assign(accountId); }
  void UserSet(std::string_view properties) override { userSets.Append().assign(properties); }
  void UserSetOnce(std::string_view properties) override { userSetOnces.Append().assign(properties); }
  void UserAdd(std::string_view properties) override { userAdds.Append().assign(properties); }
  void EnableAutoTrack(int flags) override { autoTrackFlags = flags; }
  void Flush() override { ++flushes; }
  const std::string& DistinctId() const override { return distinctId; }
  const std::string& DeviceId() const override { return deviceId; }
  const std::string& OsVersion() const override { return osVersion; }

  RecentLog<std::string> projectIds;
  RecentLog<Event> events;
  RecentLog<FirstEvent> firstEvents;
  RecentLog<std::string> timedEvents;
  RecentLog<std::string> accountIds;
  RecentLog<std::string> userSets;      // the properties' texts, in order
  RecentLog<std::string> userSetOnces;  // likewise
  RecentLog<std::string> userAdds;      // likewise
  std::string superProperties = "{}";   // the last set
  int autoTrackFlags = 0;
  int flushes = 0;
  // What the service reports of itself; tests may change them.
  std::string distinctId = "recording-distinct-id";
  std::string deviceId = "recording-device-id";
  std::string osVersion = "Recording OS 1.0";
};

}  // namespace engine
