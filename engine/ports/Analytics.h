#pragma once
// The analytics service the game reports its events to. Every properties argument is a JSON object's
// text ("{}" for none); an implementation that cannot read one reports the call without properties
// rather than failing.

#include <string>
#include <string_view>

namespace engine {

class IAnalyticsSdk {
 public:
  virtual ~IAnalyticsSdk() = default;
  /// Names the analytics project every later call belongs to (a deployment setting, never reported).
  virtual void Start(std::string_view projectId) = 0;
  virtual void Track(std::string_view event, std::string_view properties) = 0;
  /// A first-time event: the service keeps only the first one per `firstCheckId` on this install.
  virtual void TrackFirst(std::string_view event, std::string_view properties,
                          std::string_view firstCheckId) = 0;
  /// The common properties every later event carries, replacing the earlier set.
  virtual void SetSuperProperties(std::string_view properties) = 0;
  /// Starts the duration timer of `event`: its next Track carries the seconds since.
  virtual void TimeEvent(std::string_view event) = 0;
  /// Names the account every later event belongs to.
  virtual void Login(std::string_view accountId) = 0;
  /// Sets user properties, replacing earlier values.
  virtual void UserSet(std::string_view properties) = 0;
  /// Sets user properties that have no value yet; others keep theirs.
  virtual void UserSetOnce(std::string_view properties) = 0;
  /// Adds the numbers of `properties` to the numeric user properties of the same names.
  virtual void UserAdd(std::string_view properties) = 0;
  /// Switches on the service's own events; `flags` 1 = app start, 2 = app end (3 = both).
  virtual void EnableAutoTrack(int flags) = 0;
  /// Sends what is queued now.
  virtual void Flush() = 0;
  /// The service's own id for this install.
  virtual const std::string& DistinctId() const = 0;
  /// The service's id for this device.
  virtual const std::string& DeviceId() const = 0;
  /// The operating system's description, as the service reports it.
  virtual const std::string& OsVersion() const = 0;
};

}  // namespace engine
