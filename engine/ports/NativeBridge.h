#pragma once
// The app's native side: what the game may ask of the phone beyond the engine, and the one way the
// native side speaks back (a message naming a receiver and a method, with one text argument).
//
// A call the native side cannot serve "raises": the calls whose answer the game uses say so in their
// result (none, or false), and the bridge logs why. `Attached` is false when there is no native side
// at all (the handle on it could not be taken); callers decide what that means for each call.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// What the native side sends the game, e.g. {"LoginManager", "getToken", "<OAuth code>"}.
struct NativeMessage {
  std::string receiver;
  std::string method;
  std::string argument;
};
/// Receives the native side's messages, always on the main thread.
using NativeMessageHandler = std::function<void(const NativeMessage& message)>;

class INativeBridge {
 public:
  virtual ~INativeBridge() = default;
  /// Whether a native side is there to call.
  virtual bool Attached() const = 0;
  virtual void Vibrate(int64_t milliseconds) = 0;
  /// The device fingerprint id of the anti-fraud service; none when the call fails.
  virtual std::optional<std::string> GetUdd() = 0;
  /// The system's per-device id (empty when the system has none to give).
  virtual std::string GetAndroidId() = 0;
  /// A value the app carries among its resources ("channel", "wx_id", ...); none when it has no such
  /// resource.
  virtual std::optional<std::string> GetResValue(std::string_view key) = 0;
  /// Starts the WeChat app login. When the player approves it, the native side later sends
  /// {"LoginManager", "getToken", code}; when not, nothing comes.
  virtual void LoginWx() = 0;
  /// Asks the system for the app's runtime permissions; false when the call failed.
  virtual bool RequestPermission() = 0;
  /// Hands the downloaded update package at `path` to the system's installer as an update of
  /// `packageId`; false when the call failed.
  virtual bool InstallApk(std::string_view packageId, std::string_view path) = 0;
  /// Opens `url` outside the game: a web page in the system's browser, a "mailto:" address in its mail
  /// app. False when the call failed or the side refused the address.
  virtual bool OpenUrl(std::string_view url) = 0;
  /// Shows the splash advert.
  virtual void ShowSplash() = 0;
  /// The splash advert's information text; none when the call fails.
  virtual std::optional<std::string> GetSplashInfo() = 0;
  /// Replaces the receiver of the native side's messages (null: they are dropped).
  virtual void SetMessageHandler(NativeMessageHandler handler) = 0;
};

}  // namespace engine
