#pragma once
// The WeChat binding. SdkManager.Login asks the native side to run WeChat's app login; the native side
// answers with the OAuth code through getToken (on the main thread); getToken exchanges the code for
// an access token at WeChat's OAuth web API with the application id and secret read from the native
// side's resources, then binds the token's openid to the player on the game server
// (CommHttpManager.bind). When the bind answers, success or not, the WeChat ids go to analytics,
// "MSG_WX_LOGIN" is sent (the dialogs that wait for a binding refresh) and "weixin_login" is reported.
// A failed token request ends the attempt silently: the player may tap the WeChat button again.
//
// The secret travels only in the token request's query, to the OAuth web API (Config's
// native.wx_api, or the game server in use when that is empty, which then serves a stand-in); nothing
// here logs a request's address.

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/data/JsonRecord.h"
#include "framework/singletons/Singleton.h"

namespace candrel {

/// WeChat's answer to the access token request.
struct WxModel {
  int errcode = 0;
  std::string errmsg;
  std::string access_token;
  std::string refresh_token;
  std::string openid;
  std::string scope;
  std::string unionid;
  int expires_in = 0;
};
ENGINE_JSON_RECORD(WxModel, errcode, errmsg, access_token, refresh_token, openid, scope, unionid, expires_in)

class LoginManager : public FrameWork::Singleton<LoginManager> {
 public:
  /// The OAuth web API's access token path, from its base URL.
  static constexpr std::string_view kAccessTokenPath = "/sns/oauth2/access_token";

  /// Routes the native side's {"LoginManager", "getToken", code} messages to getToken.
  void Listen();
  /// The native side's answer to SdkManager.Login: `code` is the OAuth authorization code.
  void getToken(std::string_view code);

 private:
  friend class FrameWork::Singleton<LoginManager>;
  LoginManager() = default;

  static void OnToken(const WxModel& answer);

  engine::Object mLife;  // the token request's answer is dropped once the manager is gone
};

}  // namespace candrel
