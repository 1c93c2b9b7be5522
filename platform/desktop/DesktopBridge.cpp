// The ids: a phone's fingerprint and Android id are stable for the device and unrelated to each other;
// here both are hashes of the device id under different labels (FNV-1a, 64 bits), so they are
// stable for the installation and reveal nothing of the machine id behind it.
//
// One login at a time: a second LoginWx while the stand-in has not answered does nothing, as a
// second tap does while the WeChat app is open on a phone.

#include "platform/desktop/DesktopBridge.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/ports/HttpClient.h"
#include "engine/text/StringUtil.h"

namespace platform {
namespace {

// Mixes in the bytes of the label, a line break and the text, each by XOR and then a
// multiplication that wraps at 64 bits. The line break keeps the pairs "ab", "c" and "a", "bc"
// from feeding in the same bytes. Changing a label or this order changes every id derived here.
std::string Hash64Hex(std::string_view label, std::string_view text) {
  std::uint64_t hash = 1469598103934665603ULL;
  const auto mix = [&hash](std::string_view part) {
    for (unsigned char c : part) {
      hash ^= c;
      hash *= 1099511628211ULL;
    }
  };
  mix(label);
  mix(std::string_view("\n", 1));
  mix(text);
  char out[17];
  // Leading zeros are kept, so the result has 16 digits whatever the hash; the 17th byte is the
  // terminator.
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
  return out;
}

// Starts `argv` detached from the game: its exit is collected by a later call (WNOHANG), so a browser
// that stays open never blocks a frame and no finished child is left behind for long.
bool Spawn(const std::vector<std::string>& argv) {
  // The -1 matches any child of the process. The loop ends at 0, when the remaining children still
  // run, or at -1, when there are none.
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // posix_spawnp finds the end of the arguments by this null. The pointers borrow the strings in
  // argv, which outlive the call.
  args.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), ::environ) == 0;
}

}  // namespace

bool IsWebUrl(std::string_view url) {
  std::string lower(url.substr(0, std::min<size_t>(url.size(), 8)));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t rest = 0;
  if (lower.rfind("https://", 0) == 0) rest = 8;
  if (lower.rfind("http://", 0) == 0) rest = 7;
  if (rest == 0 || url.size() <= rest || url[rest] == '/' || url[rest] == ':') return false;
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

// self_ is a shared cell that holds this bridge's address. HTTP callbacks keep only a weak pointer
// to the cell, and the destructor sets it to null, so a late answer can tell that the bridge is
// gone.
DesktopBridge::DesktopBridge(DesktopBridgeSettings settings)
    : settings_(std::move(settings)), self_(std::make_shared<DesktopBridge*>(this)) {}

DesktopBridge::~DesktopBridge() {
  *self_ = nullptr;
}

void DesktopBridge::Vibrate(int64_t milliseconds) {
  // The 65th vibration pushes out the oldest, which keeps the list at its limit.
  if (vibrations_.size() == kKeptVibrations) vibrations_.pop_front();
  vibrations_.push_back(milliseconds);
}

std::optional<std::string> DesktopBridge::GetUdd() {
  if (settings_.deviceId.empty()) return std::nullopt;
  // Two labels give two different halves, so the id is "D" followed by 32 hexadecimal digits.
  return "D" + Hash64Hex("udd", settings_.deviceId) + Hash64Hex("udd-2", settings_.deviceId);
}

std::string DesktopBridge::GetAndroidId() {
  // Without this check, every machine lacking a device id would share the hash of an empty text.
  if (settings_.deviceId.empty()) return {};
  return Hash64Hex("android_id", settings_.deviceId);
}

std::optional<std::string> DesktopBridge::GetResValue(std::string_view key) {
  const std::string* value = nullptr;
  if (key == "channel") value = &settings_.channel;
  if (key == "wx_id") value = &settings_.wxId;
  if (key == "wx_secret") value = &settings_.wxSecret;
  // An unknown key and a setting left empty get the same answer: no value.
  if (value == nullptr || value->empty()) return std::nullopt;
  return *value;
}

// Sends one GET request and returns at once; the outcome arrives later in the callback, which
// passes any HTTP answer on to OnAuthorized.
void DesktopBridge::LoginWx() {
  if (loginPending_) return;
  engine::Engine* e = engine::Engine::Current();
  if (settings_.wechatUrl.empty() || settings_.wxId.empty() || e == nullptr) {
    engine::LogWarning("desktop: the WeChat login has no WeChat stand-in or application id to ask");
    return;
  }
  engine::HttpRequest request;
  request.method = engine::HttpMethod::Get;
  std::string base = settings_.wechatUrl;
  // The path added below starts with a slash, so a base ending in one would double it.
  if (!base.empty() && base.back() == '/') base.pop_back();
  // Both values are encoded so that a character such as '&' in them cannot start another query
  // parameter.
  request.url = base + "/connect/app/authorize?appid=" + engine::PercentEncode(settings_.wxId) +
                "&account=" + engine::PercentEncode(settings_.deviceId);
  // Set before Start, so that an answer delivered during that call could still clear it.
  loginPending_ = true;
  e->http().Start(std::move(request),
                  [self = std::weak_ptr<DesktopBridge*>(self_)](engine::HttpResponse& answer) {
                    const auto alive = self.lock();
                    if (!alive || *alive == nullptr) return;
                    // No status means no HTTP answer came, so OnAuthorized is not reached. The
                    // pending mark has to be cleared here, or each later LoginWx would return at
                    // its first line.
                    if (!answer.status) {
                      (*alive)->loginPending_ = false;
                      engine::LogWarning("desktop: the WeChat stand-in cannot be reached: " + answer.error);
                      return;
                    }
                    (*alive)->OnAuthorized(*answer.status, answer.body);
                  });
}

void DesktopBridge::OnAuthorized(int status, const std::string& body) {
  // Cleared before any outcome is handled, so a failed login can be retried and the handler may
  // itself start a new one.
  loginPending_ = false;
  engine::JsonValue document;
  std::string error;
  const engine::JsonValue* code = nullptr;
  // Only the body of a 200 answer is parsed. The code pointer found in it leads into document, so
  // document must stay alive and unchanged until the code is handed over.
  if (status == 200 && engine::ParseJson(body, document, error) && document.IsObject())
    code = document.Find("code");
  if (code == nullptr || !code->IsString() || code->Text().empty()) {
    const engine::JsonValue* message = document.IsObject() ? document.Find("errmsg") : nullptr;
    engine::LogWarning("desktop: the WeChat login was not approved (HTTP " + std::to_string(status) +
                       (message != nullptr && message->IsString() ? ", " + message->Text() : "") + ")");
    return;
  }
  if (!handler_) {
    engine::LogWarning("desktop: the WeChat login's code has no receiver in the game");
    return;
  }
  handler_(engine::NativeMessage{"LoginManager", "getToken", code->Text()});
}

bool DesktopBridge::RequestPermission() {
  engine::LogInfo("desktop: runtime permissions asked for; a desktop grants them at install");
  return true;
}

bool DesktopBridge::InstallApk(std::string_view packageId, std::string_view path) {
  std::error_code failed;
  // A file system error counts as an absent file. The result says whether the package is there,
  // not that it was installed.
  const bool present = std::filesystem::is_regular_file(std::filesystem::path(path), failed);
  lastInstallReport_ = present
                           ? "the update package of " + std::string(packageId) + " is at " +
                                 std::string(path) + "; it is not installed on the desktop"
                           : "no update package of " + std::string(packageId) + " at " + std::string(path);
  engine::Log(present ? engine::LogLevel::Info : engine::LogLevel::Warning, "desktop: " + lastInstallReport_);
  return present;
}

bool DesktopBridge::OpenUrl(std::string_view url) {
  const auto& allowed = settings_.openableUrls;
  // The address must be well formed and also equal a listed one character for character; a
  // trailing slash more or less is enough to be refused.
  if (!IsWebUrl(url) || std::find(allowed.begin(), allowed.end(), url) == allowed.end()) {
    engine::LogInfo("desktop: not opened (only the settings' web pages open here): " + std::string(url));
    return false;
  }
  const std::vector<std::string> argv{"xdg-open", std::string(url)};
  // A launcher in the settings takes the place of Spawn. Success means that the program started,
  // not that the page was shown.
  const bool started = settings_.launch ? settings_.launch(argv) : Spawn(argv);
  if (!started) {
    engine::LogWarning("desktop: xdg-open could not be started for " + std::string(url));
    return false;
  }
  openedUrls_.push_back(std::string(url));
  return true;
}

void DesktopBridge::ShowSplash() {
  engine::LogInfo("desktop: no splash advert on the desktop");
}

std::optional<std::string> DesktopBridge::GetSplashInfo() {
  return std::string();
}

void DesktopBridge::SetMessageHandler(engine::NativeMessageHandler handler) {
  handler_ = std::move(handler);
}

}  // namespace platform
