// Every callback reaches the manager through Instance() rather than a captured `this`: the process
// state may be reset (tests) while a request is in flight, and an answer must never land in a freed
// manager.

#include "economy/LoginManager.h"

#include <optional>
#include <string>
#include <utility>

#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/ports/HttpClient.h"
#include "engine/text/StringUtil.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "server/transport/CommUrl.h"
#include "services/DotManager.h"
#include "services/SdkManager.h"

namespace candrel {
namespace {

// The OAuth web API's base URL, without a trailing "/".
std::string OAuthBase() {
  const GameSettings& settings = Config::Instance().Settings();
  std::string base = settings.native.wx_api.empty() ? settings.server_url : settings.native.wx_api;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// A plain GET (no cipher, no envelope): `done` gets the body of a 200 answer, or none.
void GetPlain(std::string url, std::string_view what, std::function<void(std::optional<std::string>)> done) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return done(std::nullopt);
  engine::HttpRequest request;
  request.method = engine::HttpMethod::Get;
  request.url = std::move(url);
  e->http().Start(
      std::move(request), [what = std::string(what), done = std::move(done)](engine::HttpResponse& answer) {
        if (answer.status && *answer.status == 200) return done(std::move(answer.body));
        engine::LogWarning("LoginManager: " + what + " failed: " +
                           (answer.status ? "HTTP " + std::to_string(*answer.status) : answer.error));
        done(std::nullopt);
      });
}

}  // namespace

void LoginManager::Listen() {
  SdkManager::Instance().SetMessageHandler([](const engine::NativeMessage& message) {
    if (message.receiver == "LoginManager" && message.method == "getToken") {
      LoginManager::Instance().getToken(message.argument);
      return;
    }
    engine::LogWarning("LoginManager: the native side sent " + message.receiver + "." + message.method +
                       ", which nothing receives");
  });
}

void LoginManager::getToken(std::string_view code) {
  const std::optional<std::string> id = SdkManager::Instance().getResValue(SdkManager::kWxIdKey);
  const std::optional<std::string> secret = SdkManager::Instance().getResValue(SdkManager::kWxSecretKey);
  if (!id || !secret) return;  // logged by SdkManager
  const std::string base = OAuthBase();
  if (base.empty()) {
    engine::LogError("LoginManager: no OAuth web API to ask for the WeChat token");
    return;
  }
  std::string url = base + std::string(kAccessTokenPath) + "?appid=" + engine::PercentEncode(*id) +
                    "&secret=" + engine::PercentEncode(*secret) + "&code=" + engine::PercentEncode(code) +
                    "&grant_type=authorization_code";
  GetPlain(std::move(url), "the WeChat token request", [](std::optional<std::string> body) {
    if (!body) return;
    WxModel answer;
    std::string error;
    if (!engine::FromJsonText(*body, answer, error)) {
      // The reader's message may quote a field, and the fields are credentials.
      engine::LogWarning("LoginManager: the WeChat token answer does not read as one");
      return;
    }
    OnToken(answer);
  });
}

void LoginManager::OnToken(const WxModel& answer) {
  // The fields go as they came: the game server decides whether the token holds.
  CommHttpManager::Instance().bind(
      answer.access_token, answer.openid,
      [openid = answer.openid, unionid = answer.unionid](bool, std::optional<CommLoginResponse>) {
        DotManager& dots = DotManager::Instance();
        dots.UserSetOnce("weixin_openId", engine::JsonValue::MakeString(openid));
        dots.UserSetOnce("weixin_unionId", engine::JsonValue::MakeString(unionid));
        MsgDispatcher::SendMsg("LoginManager", MsgNameDefine::MSG_WX_LOGIN);
        dots.sendEvent("weixin_login", DottingType::Tga);
      });
}

}  // namespace candrel
