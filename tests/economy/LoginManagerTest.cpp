// The WeChat binding against a scripted server: the token request to the OAuth web API (plain JSON),
// then the bind through the real cipher and envelope; what reaches analytics and the bus after it.

#include "economy/LoginManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/standins/FakeHttpClient.h"
#include "engine/standins/RecordingAnalytics.h"
#include "engine/standins/RecordingNativeBridge.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/CommHttpClient.h"
#include "support/LogCapture.h"
#include "support/ProcessReset.h"
#include "support/Standins.h"

namespace {

using engine::HttpRequest;
using engine::HttpResponse;

const candrel::CipherKeys kKeys{"5f0c9e2a7b3d8146", "1029384756473829"};
const std::string kServer = "https://game.example";
const std::string kOAuth = "https://oauth.example";
const std::string kTokenUrl = kOAuth +
                              "/sns/oauth2/access_token?appid=wx-1&secret=s%2Bcret&code=c%26d&grant_type="
                              "authorization_code";
const std::string kGranted =
    R"({"access_token":"tok-9","expires_in":7200,"refresh_token":"r","openid":"oid-9","scope":"s","unionid":"uid-9"})";

class LoginManagerTest : public ::testing::Test {
 protected:
  LoginManagerTest() : engine_(Settings()) {
    engine_.CreateNode("CommHttpClient")
        ->AddComponent<candrel::CommHttpClient>()
        ->SetConfig({kServer, 72, "pkg"});
    EXPECT_EQ(candrel::AesCbcUtil::SetKeys(kKeys), "");
    candrel::GameSettings settings;
    settings.release = settings.test = {kServer, 72, kKeys.key};
    settings.iv = kKeys.iv;
    settings.support_email = "help@game.example";
    settings.user_agreement = settings.privacy_policy = kServer + "/legal";
    settings.server_url = kServer;
    settings.native.wx_api = kOAuth;
    EXPECT_EQ(candrel::Config::Instance().SetSettings(settings), "");
    bridge_->resources = {{"wx_id", "wx-1"}, {"wx_secret", "s+cret"}};
    http_->SetHandler([this](const HttpRequest& request) -> std::optional<HttpResponse> {
      if (request.url.starts_with(kServer + "/en/user/login")) {
        binds_.push_back(candrel::AesCbcUtil::Decipher(*request.body, kKeys).text);
        return HttpResponse{200, candrel::AesCbcUtil::Encrypt(bindAnswer_, kKeys).text, ""};
      }
      return HttpResponse{std::nullopt, "", "unscripted"};
    });
    candrel::MsgDispatcher::RegisterMsg(&listener_, candrel::MsgNameDefine::MSG_WX_LOGIN,
                                        [this](const candrel::ParamList&) { ++wxLogins_; });
    candrel::LoginManager::Instance().Listen();
  }
  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    testsupport::Standins standins;
    standins.Install(s);
    http_ = standins.http;
    bridge_ = standins.bridge;
    analytics_ = standins.analytics;
    return s;
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& e : analytics_->events.entries()) out.push_back(e.name);
    return out;
  }
  std::vector<std::string> Once() const {
    const auto v = analytics_->userSetOnces.entries();
    return {v.begin(), v.end()};
  }

  struct Listener : engine::Object, candrel::MsgAutoCancel {};
  testsupport::ProcessReset reset_;
  testsupport::LogCapture log_;
  engine::FakeHttpClient* http_ = nullptr;
  engine::RecordingNativeBridge* bridge_ = nullptr;
  engine::RecordingAnalytics* analytics_ = nullptr;
  engine::Engine engine_;
  Listener listener_;
  std::vector<std::string> binds_;
  std::string bindAnswer_ = R"({"code":0,"message":"ok","data":{"ID":5,"openid":"oid-9","name":"wx"}})";
  int wxLogins_ = 0;
};

TEST_F(LoginManagerTest, TheNativeSidesCodeBecomesATokenAndABinding) {
  http_->Answer(kTokenUrl, 200, kGranted);
  EXPECT_TRUE(bridge_->Send({"LoginManager", "getToken", "c&d"}));
  engine_.RunFor(0.1);
  ASSERT_EQ(binds_.size(), 1u);
  EXPECT_NE(binds_[0].find(R"("platform":1,"token":"tok-9","openid":"oid-9")"), std::string::npos)
      << binds_[0];
  EXPECT_EQ(binds_[0].find("s+cret"), std::string::npos);  // the secret goes to the OAuth API only
  EXPECT_EQ(candrel::DataManager::Instance().UserInfo().openid, "oid-9");
  EXPECT_EQ(wxLogins_, 1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"weixin_login"}));
  const std::vector<std::string> once = Once();
  EXPECT_TRUE(std::count(once.begin(), once.end(), R"({"weixin_openId":"oid-9"})") == 1);
  EXPECT_TRUE(std::count(once.begin(), once.end(), R"({"weixin_unionId":"uid-9"})") == 1);
  EXPECT_FALSE(log_.Contains("s+cret") || log_.Contains("s%2Bcret"));
}

TEST_F(LoginManagerTest, AFailedTokenRequestEndsTheAttemptAndARefusedOneStillGoesToTheServer) {
  struct Case {
    const char* name;
    std::optional<int> status;  // none: the transfer fails
    std::string body;
    int binds;  // bind requests sent
    int wxLogins;
  };
  const std::vector<Case> cases = {
      {"unreachable", std::nullopt, "", 0, 0},
      {"HTTP 500", 500, kGranted, 0, 0},
      {"not JSON", 200, "<html>", 0, 0},
      {"WeChat refuses the code", 200, R"({"errcode":40163,"errmsg":"code been used"})", 1, 1},
  };
  bindAnswer_ = R"({"code":10000004,"message":"微信授权失败","data":null})";
  for (const Case& c : cases) {
    binds_.clear();
    wxLogins_ = 0;
    if (c.status)
      http_->Answer(kTokenUrl, *c.status, c.body);
    else
      http_->FailTransport(kTokenUrl);
    candrel::LoginManager::Instance().getToken("c&d");
    engine_.RunFor(0.1);
    EXPECT_EQ(static_cast<int>(binds_.size()), c.binds) << c.name;
    EXPECT_EQ(wxLogins_, c.wxLogins) << c.name;
    EXPECT_EQ(candrel::DataManager::Instance().UserInfo().openid, "") << c.name;
  }
  EXPECT_FALSE(log_.Contains("s+cret") || log_.Contains("s%2Bcret"));
}

TEST_F(LoginManagerTest, WithoutTheWeChatResourcesNothingIsSent) {
  for (const char* missing : {"wx_id", "wx_secret"}) {
    bridge_->resources = {{"wx_id", "wx-1"}, {"wx_secret", "s+cret"}};
    bridge_->resources.erase(missing);
    candrel::LoginManager::Instance().getToken("c&d");
    engine_.RunFor(0.1);
    EXPECT_EQ(http_->sent.entries().size(), 0u) << missing;
  }
  bridge_->Send({"LoginManager", "unknown", "x"});
  EXPECT_TRUE(log_.Contains("LoginManager.unknown"));
}

}  // namespace
