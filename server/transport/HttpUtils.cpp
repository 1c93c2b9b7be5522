// Callbacks are wrapped twice: bound to this component (an answer after it is gone is dropped) and to
// the caller's owner when one is given. A call that sends nothing (no network, a refused file name)
// still answers once, from the scheduler on the next frame, never from inside the call, so a caller
// sees the same order of events whether or not a request went out.
//
// The engine's HTTP client keeps no cookies (nothing is stored from an answer), so there is no cookie
// cache to clear before a request. Logs name a request by its address without the query, which may
// carry a caller's secrets, and never quote a body.

#include "server/transport/HttpUtils.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/UserFiles.h"
#include "engine/text/StringUtil.h"
#include "server/transport/CommUrl.h"

namespace candrel {
namespace {

const engine::HttpHeader kCookie{"Cookie", "Cookie"};
const engine::HttpHeader kTextBody{"Content-Type", "text/plain;charset=utf-8"};

bool IsSuccess(const engine::HttpResponse& response) {
  return response.status && *response.status >= 200 && *response.status <= 299;
}

// The request's address for the log: the query and fragment left out.
std::string Shown(engine::HttpMethod method, std::string_view url) {
  return std::string(engine::HttpMethodName(method)) + " " +
         std::string(url.substr(0, url.find_first_of("?#")));
}

std::string WhyFailed(const engine::HttpResponse& response) {
  if (response.status) return "status " + std::to_string(*response.status);
  return response.error.empty() ? std::string("no answer") : response.error;
}

}  // namespace

bool HttpUtils::CheckNetwork() const {
  return engine().device().Reachability() != engine::NetworkReachability::NotReachable;
}

std::string HttpUtils::WithPairs(std::string_view url, const HttpPairs& pairs) {
  std::string out(url);
  if (pairs.empty()) return out;
  char separator = '?';
  for (const auto& [key, value] : pairs) {
    out += separator;
    out += engine::PercentEncode(key);
    out += '=';
    out += engine::PercentEncode(value);
    separator = '&';
  }
  return out;
}

engine::HttpDone HttpUtils::Bound(engine::HttpDone done, const engine::Object* owner) const {
  done = engine::BoundTo(*this, std::move(done));
  if (owner != nullptr) done = engine::BoundTo(*owner, std::move(done));
  return done;
}

void HttpUtils::NextFrame(std::function<void()> fn, const engine::Object* owner) {
  const bool bound = owner != nullptr;
  engine::LifeRef requester = bound ? owner->Life() : engine::LifeRef();
  engine().scheduler().NextFrame(this, [fn = std::move(fn), bound, requester] {
    if (!bound || requester.Alive()) fn();
  });
}

bool HttpUtils::Get(std::string_view url, const HttpPairs& argsValue, HttpTextCallback actionResult,
                    const engine::Object* owner) {
  return SendText(engine::HttpMethod::Get, WithPairs(url, argsValue), std::nullopt, std::move(actionResult),
                  owner);
}

bool HttpUtils::Get(std::string_view url, HttpTextCallback actionResult, const engine::Object* owner) {
  return SendText(engine::HttpMethod::Get, std::string(url), std::nullopt, std::move(actionResult), owner);
}

bool HttpUtils::Post(std::string_view url, std::string argsValue, HttpTextCallback actionResult,
                     const engine::Object* owner) {
  return SendText(engine::HttpMethod::Post, std::string(url), std::move(argsValue), std::move(actionResult),
                  owner);
}

bool HttpUtils::Put(std::string_view url, std::string argsValue, HttpTextCallback actionResult,
                    const engine::Object* owner) {
  return SendText(engine::HttpMethod::Put, std::string(url), std::move(argsValue), std::move(actionResult),
                  owner);
}

bool HttpUtils::SendText(engine::HttpMethod method, std::string url, std::optional<std::string> body,
                         HttpTextCallback actionResult, const engine::Object* owner) {
  const std::string what = Shown(method, url);
  if (!CheckNetwork()) {
    engine::LogWarning("HttpUtils: " + what + " not sent: no network");
    NextFrame(
        [actionResult = std::move(actionResult)] {
          if (actionResult) actionResult(std::string());
        },
        owner);
    return false;
  }
  engine::HttpRequest request;
  request.method = method;
  request.url = std::move(url);
  request.headers.push_back(kCookie);
  if (body) request.headers.push_back(kTextBody);
  request.body = std::move(body);
  request.timeoutSeconds = TIMEOUT;
  auto onAnswer = [actionResult = std::move(actionResult), what](engine::HttpResponse& response) {
    const bool ok = IsSuccess(response);
    if (!ok) engine::LogWarning("HttpUtils: " + what + " failed: " + WhyFailed(response));
    if (actionResult) actionResult(ok ? response.body : std::string());
  };
  engine().http().Start(std::move(request), Bound(std::move(onAnswer), owner));
  return true;
}

bool HttpUtils::DownloadFile(std::string_view url, std::string_view path, HttpDownloadCallback actionResult,
                             const engine::Object* owner) {
  const std::string what = Shown(engine::HttpMethod::Get, url);
  auto fail = [&](const std::string& why) {
    engine::LogWarning("HttpUtils: download " + what + " not sent: " + why);
    NextFrame(
        [actionResult = std::move(actionResult)] {
          if (actionResult) actionResult(nullptr);
        },
        owner);
    return false;
  };
  if (!CheckNetwork()) return fail("no network");
  const std::filesystem::path root = engine().settings().userDataDir;
  std::string refused;
  if (!engine::UserFilePath(root, path, refused)) return fail(refused);

  engine::HttpRequest request;
  request.method = engine::HttpMethod::Get;
  request.url = std::string(url);
  request.headers.push_back(kCookie);
  request.timeoutSeconds = DOWNLOAD_TIMEOUT;
  auto onAnswer = [actionResult = std::move(actionResult), what, root,
                   name = std::string(path)](engine::HttpResponse& response) {
    if (!IsSuccess(response)) {
      engine::LogWarning("HttpUtils: download " + what + " failed: " + WhyFailed(response));
      if (actionResult) actionResult(nullptr);
      return;
    }
    std::string error;
    std::optional<std::filesystem::path> written = engine::WriteUserFile(root, name, response.body, error);
    if (!written) {
      engine::LogError("HttpUtils: download " + what + " not saved: " + error);
      if (actionResult) actionResult(nullptr);
      return;
    }
    const HttpDownload download{*response.status, std::move(*written), response.body.size()};
    if (actionResult) actionResult(&download);
  };
  engine().http().Start(std::move(request), Bound(std::move(onAnswer), owner));
  return true;
}

}  // namespace candrel
