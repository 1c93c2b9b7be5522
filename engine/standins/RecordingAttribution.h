#pragma once
// The attribution service of headless runs and tests: it keeps what was reported and, once started,
// answers after a short delay of real time with the conversion data set here (an organic install
// unless a test says otherwise). The answer comes from a timer of the current engine, so it arrives on
// the main thread; `answerAutomatically` off leaves it to Answer().

#include <string>
#include <string_view>

#include "engine/ports/Attribution.h"
#include "engine/standins/RecordingAnalytics.h"

namespace engine {

class RecordingAttribution : public IAttributionSdk {
 public:
  /// The conversion data of an organic first launch.
  static constexpr std::string_view kOrganicInstall = R"({"af_status":"Organic","is_first_launch":true})";

  void Start(const AttributionStart& options, ConversionListener onConversion) override;
  void TrackEvent(std::string_view event, std::string_view properties) override {
    RecordingAnalytics::Event& e = events.Append();  // the reused slot keeps its strings' storage
    e.name.assign(event);
    e.properties.assign(properties);
  }
  void SetCustomerUserId(std::string_view userId) override { customerUserIds.Append().assign(userId); }

  /// Hands `conversionData` to the listener of the last start now; false when not started or
  /// already answered.
  bool Answer();

  RecentLog<RecordingAnalytics::Event> events;
  RecentLog<std::string> customerUserIds;
  RecentLog<AttributionStart> starts;
  std::string conversionData{kOrganicInstall};
  double conversionDelaySeconds = 1.5;  // real time
  bool answerAutomatically = true;

 private:
  ConversionListener listener_;
};

}  // namespace engine
