#pragma once
// Every call to the game server goes through here: the path becomes the current server's URL, the
// request record's JSON text is encrypted into the raw body, the fixed headers go out in their
// order, and the answer is deciphered, unwrapped and handed to exactly one callback (none when the
// callback is null, when the client is destroyed, or when the given owner has died first). The
// server's values (base URL, application id, package id) are read at each request, so a change of
// server applies from the next one; the cipher keys are AesCbcUtil's held ones at the time of the
// request, and the answer is deciphered with the same ones. Nothing is queued, cached or retried.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ports/HttpClient.h"
#include "framework/singletons/SingletonGetMono.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommAnswer.h"

namespace candrel {

/// What differs between servers and deployments, apart from the cipher keys.
struct CommHttpConfig {
  std::string baseUrl;    // the current server's HTTPS origin
  int appId = 0;          // the current server's application id
  std::string packageId;  // the application's package identifier
};

/// One server call's outcome: `data` is set exactly when `success` is.
template <class T>
using CommCallback = std::function<void(bool success, const std::string& message, std::optional<T> data)>;

class CommHttpClient : public SingletonGetMono<CommHttpClient> {
  ENGINE_COMPONENT(CommHttpClient)
 public:
  void SetConfig(CommHttpConfig config) { config_ = std::move(config); }
  const CommHttpConfig& config() const { return config_; }

  const std::string& getBaseUrl() const { return config_.baseUrl; }
  std::string checkUrl(std::string_view url) const;
  /// "lang", "iv", "Content-Type", "Pkg-Name", "app_id", in that order.
  std::vector<engine::HttpHeader> getHeaders() const;
  /// `path` with the query text encrypted as the one parameter "en"; nullopt when it cannot be
  /// encrypted (no keys held).
  static std::optional<std::string> EncryptedQueryPath(std::string_view path, std::string_view query);

  /// The calls. `owner`, when given, must still live for the callback to run.
  template <class T>
  void GET(std::string_view url, CommCallback<T> callBack, bool isEncryption = true, bool needWrap = true,
           const engine::Object* owner = nullptr) {
    Send(engine::HttpMethod::Get, url, std::nullopt, isEncryption, needWrap, Reader(std::move(callBack)),
         owner);
  }
  /// `param` is the request record's JSON text; none: the request has no body.
  template <class T>
  void POST(std::string_view url, std::optional<std::string> param, CommCallback<T> callBack,
            bool isEncryption = true, bool needWrap = true, const engine::Object* owner = nullptr) {
    Send(engine::HttpMethod::Post, url, std::move(param), isEncryption, needWrap, Reader(std::move(callBack)),
         owner);
  }
  template <class T>
  void PUT(std::string_view url, std::optional<std::string> param, CommCallback<T> callBack,
           bool isEncryption = true, bool needWrap = true, const engine::Object* owner = nullptr) {
    Send(engine::HttpMethod::Put, url, std::move(param), isEncryption, needWrap, Reader(std::move(callBack)),
         owner);
  }

 private:
  // Reads one answer for its caller; returns why it failed, for the log (empty on success).
  using Deliver = std::function<std::string(const CommAnswerInput& input, const CipherKeys& keys)>;

  template <class T>
  static Deliver Reader(CommCallback<T> callBack) {
    return [callBack = std::move(callBack)](const CommAnswerInput& input, const CipherKeys& keys) {
      CommResult<T> result = ReadCommAnswer<T>(input, keys);
      if (callBack) callBack(result.success, result.message, std::move(result.data));
      return std::move(result.problem);
    };
  }

  void Send(engine::HttpMethod method, std::string_view url, std::optional<std::string> param,
            bool isEncryption, bool needWrap, Deliver deliver, const engine::Object* owner);

  CommHttpConfig config_;
};

}  // namespace candrel
