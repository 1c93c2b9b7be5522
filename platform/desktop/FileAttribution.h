#pragma once
// The desktop's attribution service: each call becomes one line of "attribution.jsonl" in the user
// data folder (platform/desktop/JsonLinesFile.h). Once started it answers, after a short delay of real time,
// with the conversion data it was made with (an organic first launch by default), from a timer of
// the current engine: on the main thread, as the game's hand-over expects. The developer key is never
// written.

#include <filesystem>
#include <string>

#include "engine/ports/Attribution.h"
#include "platform/desktop/JsonLinesFile.h"

namespace platform {

class FileAttribution : public engine::IAttributionSdk {
 public:
  static constexpr const char* kFileName = "attribution.jsonl";
  static constexpr const char* kOrganicInstall = R"({"af_status":"Organic","is_first_launch":true})";

  explicit FileAttribution(const std::filesystem::path& folder, std::string conversionData = kOrganicInstall,
                           double delaySeconds = 1.5);

  void Start(const engine::AttributionStart& options, engine::ConversionListener onConversion) override;
  void TrackEvent(std::string_view event, std::string_view properties) override;
  void SetCustomerUserId(std::string_view userId) override;

 private:
  engine::JsonValue Line(std::string_view call) const;
  void Answer();

  JsonLinesFile log_;
  std::string conversionData_;
  double delaySeconds_;
  std::string customerUserId_;
  engine::ConversionListener listener_;
};

}  // namespace platform
