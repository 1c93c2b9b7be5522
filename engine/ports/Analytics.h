#pragma once
// The analytics service the game reports its events to.

#include <string_view>

namespace engine {

class IAnalyticsSdk {
 public:
  virtual ~IAnalyticsSdk() = default;
  /// `properties` is a JSON object's text ("{}" for none).
  virtual void Track(std::string_view event, std::string_view properties) = 0;
  /// Starts the duration timer of `event`: its next Track carries the seconds since.
  virtual void TimeEvent(std::string_view event) = 0;
};

}  // namespace engine
