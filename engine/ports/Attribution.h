#pragma once
// The attribution service the game reports its install and revenue events to, and which answers,
// once per launch, where the install came from.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// How the service starts. The developer key is a deployment setting and is never reported.
struct AttributionStart {
  std::string devKey;
  std::string outOfStore;  // the distribution channel, passed as the out-of-store source
  bool collectAndroidId = true;
  bool collectImei = false;
};

/// The conversion data: a JSON object's text of the install's source. A real service calls it on one
/// of its own threads; the stand-ins call it on the main thread.
using ConversionListener = std::function<void(std::string conversionData)>;

class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;
  /// Starts the service; `onConversion` receives its answer (at most once per start).
  virtual void Start(const AttributionStart& options, ConversionListener onConversion) = 0;
  /// `properties` is a JSON object's text of string values ("{}" for none).
  virtual void TrackEvent(std::string_view event, std::string_view properties) = 0;
  /// Names the customer every later event belongs to.
  virtual void SetCustomerUserId(std::string_view userId) = 0;
};

}  // namespace engine
