// The deployment settings' layers and checks: what a bad document is told, that a bad layer changes
// nothing, that a partial layer replaces only what it gives, and that no error quotes a key or the IV.

#include "economy/GameSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using candrel::GameSettings;
using candrel::LayGameSettings;

constexpr const char* kBase = R"({
  "release": {"url": "https://release.candrel.example", "app_id": 72, "key": "00112233445566ff"},
  "test": {"url": "http://127.0.0.1:8066", "app_id": 66, "key": "ffeeddccbbaa9988"},
  "iv": "1234567890123456",
  "package_id": "com.candrel.test",
  "support_email": "help@candrel.example",
  "user_agreement": "https://candrel.example/agreement",
  "privacy_policy": "https://candrel.example/privacy"
})";

GameSettings Base() {
  GameSettings s;
  std::string error;
  EXPECT_TRUE(LayGameSettings(kBase, "base.json", s, error)) << error;
  return s;
}

TEST(GameSettings, BadLayersAreToldWhereAndChangeNothing) {
  struct Case {
    const char* document;
    const char* error;
  };
  const Case cases[] = {
      {R"({"release": {"key": "00112233445566F")", "user.json: not valid JSON (syntax error at byte 37)"},
      {"[1, 2]", "user.json: expected a JSON object"},
      {R"({"release": []})", "user.json: release: expected object, got array"},
      {R"({"test": {"app_id": "sixty-six"}})",
       "user.json: test.app_id: expected integer, got string \"sixty-six\""},
      {R"({"test": {"app_id": 0}})", "user.json: test.app_id: expected a positive application id"},
      {R"({"release": {"app_id": -72}})", "user.json: release.app_id: expected a positive application id"},
      {R"({"release": {"key": "00112233445566FF"}})",
       "user.json: release.key: expected 16 lowercase hexadecimal characters"},
      {R"({"test": {"key": "ffeeddccbbaa998"}})",
       "user.json: test.key: expected 16 lowercase hexadecimal characters"},
      {R"({"test": {"key": ["0011223344556677"]}})", "user.json: test.key: expected a text of 16 characters"},
      {R"({"iv": "12345678901234ab"})", "user.json: iv: expected 16 decimal digits"},
      {R"({"iv": {"x": "1234567890123456"}})", "user.json: iv: expected a text of 16 characters"},
      {R"({"release": {"url": "ftp://candrel.example"}})",
       "user.json: release.url: expected an http:// or https:// address, got \"ftp://candrel.example\""},
      {R"({"release": {"url": "http://game.candrel.example"}})",
       "user.json: release.url: \"http://game.candrel.example\": plain http is only for 127.0.0.1 and "
       "localhost; use https"},
      {R"({"test": {"url": "https://:443"}})", "user.json: test.url: \"https://:443\" names no host"},
      {R"({"test": {"url": "http://127.0.0.1:0"}})",
       "user.json: test.url: \"http://127.0.0.1:0\" has a port outside 1 to 65535"},
      {R"({"test": {"url": "https://user@candrel.example"}})",
       "user.json: test.url: \"https://user@candrel.example\" holds a space, a user, a query or a fragment"},
      {R"({"support_email": "nobody"})",
       "user.json: support_email: expected an e-mail address such as name@example.com"},
      {R"({"support_email": "a@b</size><size=99>"})",
       "user.json: support_email: an e-mail address holds no spaces, control characters, quotes or angle "
       "brackets"},
      {R"({"user_agreement": "http://candrel.example/agreement"})",
       "user.json: user_agreement: \"http://candrel.example/agreement\": plain http is only for 127.0.0.1 "
       "and localhost; use https"},
      {R"({"package_id": "com candrel"})", "user.json: package_id: expected printable ASCII without spaces"},
      {R"({"analytics": {"project_id": "5f0c3e9a2b7d4e18"}})",
       "user.json: analytics.project_id: expected 32 hexadecimal characters"},
      {R"({"analytics": {"project_id": ["5f0c3e9a2b7d"]}})",
       "user.json: analytics.project_id: expected a text of 32 hexadecimal characters"},
      {R"({"analytics": {"attribution_dev_key": "dev key 9Zq"}})",
       "user.json: analytics.attribution_dev_key: expected printable ASCII without spaces"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    GameSettings s = Base();
    std::string error;
    EXPECT_FALSE(LayGameSettings(c.document, "user.json", s, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(engine::ToJsonText(s), engine::ToJsonText(Base())) << "a refused layer changed the settings";
    for (const char* secret : {"0011223344556", "ffeeddccbbaa99", "1234567890123", "5f0c3e9a2b7d", "9Zq"})
      EXPECT_EQ(error.find(secret), std::string::npos) << "the error quotes a key or the IV";
  }
}

TEST(GameSettings, ALayerReplacesOnlyWhatItGives) {
  GameSettings s = Base();
  std::string error;
  ASSERT_TRUE(LayGameSettings(R"({"test": {"url": "https://test.candrel.example"}, "unknown": 1})",
                              "user.json", s, error))
      << error;
  EXPECT_EQ(s.test.url, "https://test.candrel.example");
  EXPECT_EQ(s.test.app_id, 66);
  EXPECT_EQ(s.test.key, "ffeeddccbbaa9988");
  EXPECT_EQ(s.release.url, "https://release.candrel.example");
  EXPECT_EQ(s.iv, "1234567890123456");
  EXPECT_EQ(s.support_email, "help@candrel.example");
}

TEST(GameSettings, TheAnalyticsCredentialsAreOptionalAndKeptWhenGiven) {
  GameSettings s = Base();
  EXPECT_EQ(s.analytics.project_id, "");
  std::string error;
  ASSERT_TRUE(LayGameSettings(R"({"analytics": {"project_id": "5F0C3E9A2B7D4E18A6C1F03B9D2E7A45",
                                                "attribution_dev_key": "k3yK3y"}})",
                              "user.json", s, error))
      << error;
  EXPECT_EQ(s.analytics.project_id, "5F0C3E9A2B7D4E18A6C1F03B9D2E7A45");
  EXPECT_EQ(s.analytics.attribution_dev_key, "k3yK3y");
}

TEST(GameSettings, AnIncompleteDocumentIsNoBase) {
  GameSettings s;
  std::string error;
  EXPECT_FALSE(LayGameSettings(R"({"iv": "1234567890123456"})", "data/settings.json", s, error));
  EXPECT_EQ(error, "data/settings.json: release.url: expected an http:// or https:// address, got \"\"");
}

TEST(GameSettings, BaseUrlsOfEachKind) {
  for (const char* good : {"https://candrel.example", "https://candrel.example:8443", "http://127.0.0.1:8072",
                           "http://localhost", "https://candrel.example/api"})
    EXPECT_EQ(candrel::BaseUrlProblem(good), "") << good;
  for (const char* bad : {"", "candrel.example", "http://10.0.0.2", "https://candrel.example?x=1",
                          "https://candrel.example#top", "https://candrel.example:99999", "https://a b",
                          "http://127.0.0.1.candrel.example", "http://[::1]:80"})
    EXPECT_NE(candrel::BaseUrlProblem(bad), "") << bad;
}

}  // namespace
