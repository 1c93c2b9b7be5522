#pragma once
// Drives Debian's headless Chromium through its DevTools protocol over a pipe (--remote-debugging-pipe:
// the browser reads commands on its fd 3 and writes answers and events on fd 4, each message JSON
// ended by a NUL), so a test needs no port, no WebSocket and no driver program matched to the browser.
// One page: Navigate, Click (a real mouse press and release at the element's centre), Html (the DOM
// as it stands) and Screenshot (PNG bytes). Every wait is bounded; the bound only turns a hang into a
// failure. The browser is closed, and reaped, by the destructor.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class HeadlessChromium {
 public:
  using Json = nlohmann::json;
  static constexpr std::chrono::seconds kBound{30};

  /// The browser program on PATH, if any.
  static std::optional<std::filesystem::path> Find() {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
      const std::size_t end = std::min(folders.find(':', start), folders.size());
      const std::filesystem::path candidate =
          std::filesystem::path(folders.substr(start, end - start)) / "chromium";
      if (!candidate.parent_path().empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
      start = end + 1;
    }
    return std::nullopt;
  }

  HeadlessChromium() = default;
  HeadlessChromium(const HeadlessChromium&) = delete;
  HeadlessChromium& operator=(const HeadlessChromium&) = delete;
  ~HeadlessChromium() { Close(); }

  /// Starts the browser with a profile in `profile` and its output in `log`, and opens one page of
  /// `width` × `height` CSS pixels.
  bool Start(const std::filesystem::path& program, const std::filesystem::path& profile,
             const std::filesystem::path& log, int width, int height, std::string& error) {
    int commands[2], answers[2];
    if (pipe(commands) != 0 || pipe(answers) != 0) return Failed(error, "no pipe");
    const std::string profileArg = "--user-data-dir=" + profile.string();
    const std::string sizeArg = "--window-size=" + std::to_string(width) + "," + std::to_string(height);
    pid_ = fork();
    if (pid_ < 0) return Failed(error, "no fork");
    if (pid_ == 0) {
      // The pipe ends first go above 4, so that placing them on 3 and 4 cannot overwrite each other.
      const int in = fcntl(commands[0], F_DUPFD, 10), out = fcntl(answers[1], F_DUPFD, 10);
      const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || logFd < 0 || dup2(in, 3) < 0 || dup2(out, 4) < 0 || dup2(logFd, 1) < 0 ||
          dup2(logFd, 2) < 0) {
        _exit(127);
      }
      for (int fd = 5; fd < 1024; ++fd) close(fd);
      execl(program.c_str(), program.c_str(), "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
            "--no-default-browser-check", "--disable-extensions", "--hide-scrollbars", "--mute-audio",
            "--remote-debugging-pipe", profileArg.c_str(), sizeArg.c_str(), "about:blank", nullptr);
      _exit(127);
    }
    close(commands[0]);
    close(answers[1]);
    to_ = commands[1];
    from_ = answers[0];
    auto target = Call("Target.createTarget", {{"url", "about:blank"}}, error, false);
    if (!target) return false;
    auto attached =
        Call("Target.attachToTarget", {{"targetId", (*target)["targetId"]}, {"flatten", true}}, error, false);
    if (!attached) return false;
    session_ = (*attached)["sessionId"].get<std::string>();
    return Call("Page.enable", Json::object(), error).has_value() &&
           Call("Emulation.setDeviceMetricsOverride",
                {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}}, error)
               .has_value();
  }

  /// Loads `url` and waits for its load event.
  bool Navigate(const std::string& url, std::string& error) {
    events_.clear();
    auto result = Call("Page.navigate", {{"url", url}}, error);
    if (!result) return false;
    if (result->contains("errorText"))
      return Failed(error, "navigation failed: " + (*result)["errorText"].dump());
    return WaitForEvent("Page.loadEventFired", error);
  }

  /// Presses and releases the mouse on the centre of the element `selector` picks; with
  /// `waitForLoad`, waits for the page that the click loads.
  bool Click(const std::string& selector, bool waitForLoad, std::string& error) {
    auto node = Select(selector, error);
    if (!node) return false;
    auto box = Call("DOM.getBoxModel", {{"nodeId", *node}}, error);
    if (!box) return false;
    const Json& quad = (*box)["model"]["content"];
    const double x = (quad[0].get<double>() + quad[4].get<double>()) / 2;
    const double y = (quad[1].get<double>() + quad[5].get<double>()) / 2;
    events_.clear();
    for (const char* type : {"mouseMoved", "mousePressed", "mouseReleased"}) {
      Json params = {{"type", type}, {"x", x}, {"y", y}};
      if (std::string(type) != "mouseMoved") params.update({{"button", "left"}, {"clickCount", 1}});
      if (!Call("Input.dispatchMouseEvent", params, error)) return false;
    }
    return !waitForLoad || WaitForEvent("Page.loadEventFired", error);
  }

  /// The document as it stands now.
  std::optional<std::string> Html(std::string& error) {
    auto root = Call("DOM.getDocument", {{"depth", 0}}, error);
    if (!root) return std::nullopt;
    auto html = Call("DOM.getOuterHTML", {{"nodeId", (*root)["root"]["nodeId"]}}, error);
    if (!html) return std::nullopt;
    return (*html)["outerHTML"].get<std::string>();
  }

  /// The whole page as PNG bytes.
  std::optional<std::string> Screenshot(std::string& error) {
    auto shot = Call("Page.captureScreenshot", {{"format", "png"}, {"captureBeyondViewport", true}}, error);
    if (!shot) return std::nullopt;
    return DecodeBase64((*shot)["data"].get<std::string>());
  }

  /// Whether an element matches `selector` now.
  bool Has(const std::string& selector, std::string& error) {
    auto node = Select(selector, error);
    return node && *node != 0;
  }

 private:
  static bool Failed(std::string& error, std::string what) {
    error = std::move(what);
    return false;
  }

  std::optional<int> Select(const std::string& selector, std::string& error) {
    auto root = Call("DOM.getDocument", {{"depth", 0}}, error);
    if (!root) return std::nullopt;
    auto found =
        Call("DOM.querySelector", {{"nodeId", (*root)["root"]["nodeId"]}, {"selector", selector}}, error);
    if (!found) return std::nullopt;
    const int node = (*found)["nodeId"].get<int>();
    if (node == 0) error = "nothing matches " + selector;
    return node == 0 ? std::nullopt : std::optional<int>(node);
  }

  // Sends one command (to the page's session unless `toPage` is false) and waits for its answer,
  // keeping the events that come before it.
  std::optional<Json> Call(const std::string& method, Json params, std::string& error, bool toPage = true) {
    const int id = ++lastId_;
    Json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (toPage) message["sessionId"] = session_;
    std::string text = message.dump();
    text.push_back('\0');
    for (std::size_t sent = 0; sent < text.size();) {
      const ssize_t n = write(to_, text.data() + sent, text.size() - sent);
      if (n <= 0) {
        error = method + ": the browser is gone";
        return std::nullopt;
      }
      sent += static_cast<std::size_t>(n);
    }
    while (true) {
      auto next = Receive(error);
      if (!next) {
        error = method + ": " + error;
        return std::nullopt;
      }
      if (next->contains("id") && (*next)["id"] == id) {
        if (next->contains("error")) {
          error = method + ": " + (*next)["error"].dump();
          return std::nullopt;
        }
        return (*next)["result"];
      }
      if (next->contains("method")) events_.push_back((*next)["method"].get<std::string>());
    }
  }

  bool WaitForEvent(const std::string& method, std::string& error) {
    while (true) {
      for (const std::string& seen : events_)
        if (seen == method) return true;
      auto next = Receive(error);
      if (!next) return Failed(error, "waiting for " + method + ": " + error);
      if (next->contains("method")) events_.push_back((*next)["method"].get<std::string>());
    }
  }

  // The next whole message from the browser.
  std::optional<Json> Receive(std::string& error) {
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (true) {
      if (const std::size_t end = buffer_.find('\0'); end != std::string::npos) {
        Json message = Json::parse(buffer_.substr(0, end), nullptr, false);
        buffer_.erase(0, end + 1);
        if (message.is_discarded()) {
          error = "an unreadable message";
          return std::nullopt;
        }
        return message;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd ready{from_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        error = "no answer within " + std::to_string(kBound.count()) + " s";
        return std::nullopt;
      }
      char chunk[65536];
      const ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) {
        error = "the browser closed its pipe";
        return std::nullopt;
      }
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  static std::string DecodeBase64(const std::string& text) {
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
      int digit = -1;
      if (c >= 'A' && c <= 'Z')
        digit = c - 'A';
      else if (c >= 'a' && c <= 'z')
        digit = c - 'a' + 26;
      else if (c >= '0' && c <= '9')
        digit = c - '0' + 52;
      else if (c == '+')
        digit = 62;
      else if (c == '/')
        digit = 63;
      if (digit < 0) continue;
      value = (value << 6) | static_cast<unsigned>(digit);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        out.push_back(static_cast<char>((value >> bits) & 0xFF));
      }
    }
    return out;
  }

  void Close() {
    if (pid_ <= 0) return;
    std::string ignored;
    if (to_ >= 0) Call("Browser.close", Json::object(), ignored, false);
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    to_ = from_ = -1;
    // Reaped within the bound, or killed: the browser never outlives the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      pollfd none{-1, 0, 0};
      poll(&none, 0, 20);
    }
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  int lastId_ = 0;
  std::string session_;
  std::string buffer_;
  std::vector<std::string> events_;
};

}  // namespace testsupport
