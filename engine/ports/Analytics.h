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
  /// Names the account every later event belongs to.
  virtual void Login(std::string_view accountId) = 0;
  /// Sets user properties (a JSON object's text), replacing earlier values.
  virtual void UserSet(std::string_view properties) = 0;
  /// Sets user properties (a JSON object's text) that have no value yet; others keep theirs.
  virtual void UserSetOnce(std::string_view properties) = 0;
};

}  // namespace engine
