#pragma once
// Analytics and attribution events, routed to both services or to one of them, with exactly the
// properties the caller gives.

#include <string_view>

#include "engine/data/Json.h"

#include "framework/singletons/Singleton.h"

namespace candrel {

/// Where an event goes: both services, the attribution service only, or the analytics service only.
enum class DottingType { None = 0, Af = 1, Tga = 2 };

class DotManager : public FrameWork::Singleton<DotManager> {
 public:
  /// `properties` is a JSON object's text ("{}" for none).
  void sendEvent(std::string_view name, DottingType type, std::string_view properties = "{}");
  void TGAsendEvent(std::string_view name, std::string_view properties);
  void sendAf(std::string_view name, std::string_view properties);
  /// Starts the analytics service's duration timer for the event `name`.
  void TimeEvent(std::string_view name);

  /// Names the player (the server's user id) in both services.
  void Login(std::string_view userId);
  /// Sets the user property `key` to `value`.
  void userSet(std::string_view key, engine::JsonValue value);
  /// Sets the user property `key` to `value` unless it has a value already.
  void UserSetOnce(std::string_view key, engine::JsonValue value);

 private:
  friend class FrameWork::Singleton<DotManager>;
  DotManager() = default;
};

}  // namespace candrel
