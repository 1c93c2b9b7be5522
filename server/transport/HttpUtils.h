#pragma once
// Plain, unencrypted HTTP for what is not a game server call: texts fetched or posted as they are, and
// files downloaded into the user data folder. Every request carries the header "Cookie: Cookie" and a
// limit on its duration (TIMEOUT, DOWNLOAD_TIMEOUT). Each call's callback runs exactly once, on the
// main thread, unless this component or the call's owner dies first (then never): with the answer
// when one came with a 2xx status, and with the empty text (a null download) on anything else, a
// transport failure, a timeout or a status outside 2xx alike. Without a network (the device reports
// none) a call sends nothing and returns false at once; its callback hears the failure on the next
// frame. Pictures, resource bundles and sound clips are not fetched here: nothing downloads them yet.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ports/HttpClient.h"
#include "framework/singletons/SingletonMono.h"

namespace candrel {

/// A finished download, as DownloadFile hands it to its callback.
struct HttpDownload {
  int status = 0;              // the answer's HTTP status, 2xx
  std::filesystem::path path;  // where the file now is, inside the user data folder
  std::uintmax_t bytes = 0;    // the file's size, the answer's whole body
};

/// Query pairs, appended in this order.
using HttpPairs = std::vector<std::pair<std::string, std::string>>;
/// The answer's text, or the empty text on failure.
using HttpTextCallback = std::function<void(const std::string& text)>;
/// The download, or null on failure.
using HttpDownloadCallback = std::function<void(const HttpDownload* request)>;

class HttpUtils : public SingletonMono<HttpUtils> {
  ENGINE_COMPONENT(HttpUtils)
 public:
  /// Seconds a text request may take.
  static constexpr double TIMEOUT = 30;
  /// Seconds a download may take.
  static constexpr double DOWNLOAD_TIMEOUT = 20;

  /// False when the device reports no reachable network.
  bool CheckNetwork() const;

  /// GET of `url` with `argsValue` appended as a query ("?k=v&k2=v2", keys and values
  /// percent-encoded). Each call returns false when nothing was sent. `owner`, when given, must
  /// still live for the callback to run.
  bool Get(std::string_view url, const HttpPairs& argsValue, HttpTextCallback actionResult,
           const engine::Object* owner = nullptr);
  bool Get(std::string_view url, HttpTextCallback actionResult, const engine::Object* owner = nullptr);
  /// POST (PUT) of the text `argsValue` as the raw UTF-8 body, as "text/plain;charset=utf-8".
  bool Post(std::string_view url, std::string argsValue, HttpTextCallback actionResult,
            const engine::Object* owner = nullptr);
  bool Put(std::string_view url, std::string argsValue, HttpTextCallback actionResult,
           const engine::Object* owner = nullptr);
  /// GET of `url` whose 2xx answer replaces the file `path`, a relative name inside the user data
  /// folder (folders on the way are made). A name that is absolute, holds "..", or leads out of the
  /// folder is refused (logged, nothing sent). On any failure no file is written and an existing one
  /// stays as it was.
  bool DownloadFile(std::string_view url, std::string_view path, HttpDownloadCallback actionResult,
                    const engine::Object* owner = nullptr);

  /// `url`, then "?" and the pairs as "key=value" joined by "&", each key and value percent-encoded;
  /// `url` unchanged when there are none.
  static std::string WithPairs(std::string_view url, const HttpPairs& pairs);

 private:
  bool SendText(engine::HttpMethod method, std::string url, std::optional<std::string> body,
                HttpTextCallback actionResult, const engine::Object* owner);
  engine::HttpDone Bound(engine::HttpDone done, const engine::Object* owner) const;
  /// Runs `fn` next frame while this component and `owner` (when given) live.
  void NextFrame(std::function<void()> fn, const engine::Object* owner);
};

}  // namespace candrel
