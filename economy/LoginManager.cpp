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
#include "engine/text/StringUtil.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "server/transport/GetUrl.h"
#include "services/DotManager.h"
#include "services/SdkManager.h"

namespace candrel {
namespace {

// The OAuth web API's base URL, without a trailing "/".
std::string OAuthBase() {
  std::string base = Config::Instance().WeChatApiUrl();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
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
  // A failed request or an answer that does not read is logged by getUrl without the query, which
  // carries the secret, and never quoting the answer.
  getUrl<WxModel>(
      url,
      [](bool success, std::optional<WxModel> answer) {
        if (success && answer) OnToken(*answer);
      },
      mLife);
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
