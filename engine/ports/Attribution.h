#pragma once
// The attribution service the game reports its install and revenue events to.

#include <string_view>

namespace engine {

class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;
  /// `properties` is a JSON object's text of string values ("{}" for none).
  virtual void TrackEvent(std::string_view event, std::string_view properties) = 0;
  /// Names the customer every later event belongs to.
  virtual void SetCustomerUserId(std::string_view userId) = 0;
};

}  // namespace engine
