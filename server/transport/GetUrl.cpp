/*
 * Sends one GET through the current engine's HTTP client and hands the status and body to the
 * caller unjudged; the log helpers keep the query out of every message.
 */
#include "server/transport/GetUrl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace candrel {
namespace {

// With neither "?" nor "#" the search gives npos, and substr then keeps the whole address.
std::string Shown(std::string_view url) {
  return "GET " + std::string(url.substr(0, url.find_first_of("?#")));
}

}  // namespace

bool StartPlainGet(std::string_view url, const engine::Object& owner,
                   std::function<void(std::optional<int> status, const std::string& body)> done) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) {
    engine::LogError("getUrl: " + Shown(url) + " not sent: there is no engine");
    return false;
  }
  engine::HttpRequest request;
  request.method = engine::HttpMethod::Get;
  request.url = std::string(url);
  // The log text is built now as an owned string, since the view may not outlive the call.
  auto onAnswer = [done = std::move(done), what = Shown(url)](engine::HttpResponse& response) {
    if (!response.status) engine::LogWarning("getUrl: " + what + " failed: " + response.error);
    done(response.status, response.body);
  };
  e->http().Start(std::move(request), engine::BoundTo(owner, std::move(onAnswer)));
  return true;
}

void LogPlainGetProblem(std::string_view url, const std::string& problem) {
  engine::LogWarning("getUrl: " + Shown(url) + ": " + problem);
}

}  // namespace candrel
