#pragma once
// The desktop's analytics service: each call becomes one line of "analytics.jsonl" in the user data
// folder (platform/desktop/JsonLinesFile.h), so that a run's events can be read back by tests and people.
// Events carry the common properties set last and the account named last. The install's own id is
// kept beside the log ("analytics_id"), and so are the first-time events already sent
// ("analytics_first"), so both outlive the run. The project id is held and never written.

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/data/Json.h"
#include "engine/ports/Analytics.h"
#include "platform/desktop/JsonLinesFile.h"

namespace platform {

class FileAnalytics : public engine::IAnalyticsSdk {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  /// `deviceId` is what the service reports as the device's id.
  FileAnalytics(const std::filesystem::path& folder, std::string deviceId);
  /// With automatic app-end events on, the run's end is the last line.
  ~FileAnalytics() override;

  void Start(std::string_view projectId) override;
  void Track(std::string_view event, std::string_view properties) override;
  void TrackFirst(std::string_view event, std::string_view properties,
                  std::string_view firstCheckId) override;
  void SetSuperProperties(std::string_view properties) override;
  void TimeEvent(std::string_view event) override;
  void Login(std::string_view accountId) override;
  void UserSet(std::string_view properties) override;
  void UserSetOnce(std::string_view properties) override;
  void UserAdd(std::string_view properties) override;
  void EnableAutoTrack(int flags) override;
  void Flush() override;
  const std::string& DistinctId() const override { return distinctId_; }
  const std::string& DeviceId() const override { return deviceId_; }
  const std::string& OsVersion() const override;

 private:
  engine::JsonValue Line(std::string_view call) const;
  void WriteEvent(std::string_view call, std::string_view event, std::string_view properties);
  void WriteUser(std::string_view call, std::string_view properties);

  JsonLinesFile log_;
  std::filesystem::path firstPath_;
  std::string projectId_;
  std::string deviceId_;
  std::string distinctId_;
  mutable std::string osVersion_;  // read from the system on first use
  std::string accountId_;
  int autoTrackFlags_ = 0;
  engine::JsonValue superProperties_ = engine::JsonValue::MakeObject();
  std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> timers_;
  std::set<std::string> firstSent_;
};

}  // namespace platform
